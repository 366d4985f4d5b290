/*
 * Asks for the capture setting of the automatic matching and the user's go-ahead before it runs.
 * Three radio buttons inside the "Fangradius" group box are turned into a round count by Capture.
 * OK passes through OkButtonClick, which accepts only a count in 0..MaxCapture, while "Abbruch"
 * rejects straight away. All widgets are children of the dialog or of the group box, so Qt deletes
 * them with it.
 */
#include "app/MatchDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Language.h"
#include "core/Interaction.h"
#include "matching/Matching.h"

namespace gelmira {

// Members are built in declaration order, and fangradius_ is declared before the radio buttons, so
// it already exists when they are created as its children.
TMatchDlg::TMatchDlg(QWidget* parent)
    : QDialog(parent),
      fangradius_(Named(new QGroupBox("'Fangradius'", this), "Fangradius")),
      kein_(Named(new QRadioButton("Kein", fangradius_), "Kein")),
      normal_(Named(new QRadioButton("Normal", fangradius_), "Normal")),
      gross_(Named(new QRadioButton("Groß", fangradius_), "Gross")),
      okButton_(Named(new QPushButton("Ok", this), "OkButton")),
      abbruchButton_(Named(new QPushButton("Abbruch", this), "AbbruchButton")) {
    setObjectName("MatchDlg");
    MarkAsForm(this);
    setWindowTitle("Automatisches Matching");

    // Radio buttons that share a parent are auto-exclusive. With one checked from the start,
    // clicking them always leaves exactly one checked.
    normal_->setChecked(true);
    // Giving the layout the group box as parent installs it there, so the buttons sit inside the
    // frame and not on the dialog.
    auto* choices = new QVBoxLayout(fangradius_);
    choices->addWidget(kein_);
    choices->addWidget(normal_);
    choices->addWidget(gross_);

    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TMatchDlg::OkButtonClick);
    connect(abbruchButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(abbruchButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fangradius_);
    // The warning is one sentence over two lines. The first line's closing blank, which
    // could not survive a language file, is left off.
    layout->addWidget(
        Named(new QLabel("Eventuell bereits vorhandene Zuordnungen gehen", this), "Label1"));
    layout->addWidget(Named(new QLabel("beim Matchen verloren.", this), "Label2"));
    layout->addLayout(buttons);
    // The dialog takes its size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The buttons are tested in order and the first checked one wins.
int32_t TMatchDlg::Capture() const {
    if (kein_->isChecked()) {
        return CaptureNone;
    }
    if (normal_->isChecked()) {
        return CaptureNormal;
    }
    if (gross_->isChecked()) {
        return CaptureLarge;
    }
    return -1;
}

void TMatchDlg::OkButtonClick() {
    const int32_t capture = Capture();
    // Capture's -1 (no button checked) fails the first test, so the warning shows and the dialog
    // stays open.
    if (capture < 0 || capture > MaxCapture) {
        // Without a user interface the click does nothing visible, and the dialog still stays
        // open.
        if (ui_ != nullptr) {
            ui_->Ask(Message::Text("Gelmira"), Message::Key("IterationenWählen"), Buttons::Ok,
                     Icon::Warning);
        }
        return;
    }
    accept();
}

}  // namespace gelmira
