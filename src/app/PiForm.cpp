/*
 * Edits a marker spot's pI and molecular weight in two text fields. SetValues writes the numbers
 * as text with MarkerValueText. OK parses both fields through FieldValue with ParseMarkerValue and
 * stores them into pi_ and mw_ only when both parse. "Löschen" rejects and leaves the stored
 * values as they were.
 */
#include "app/PiForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "app/Language.h"
#include "core/Interaction.h"
#include "editing/Marks.h"

namespace gelmira {

TPiForm::TPiForm(QWidget* parent)
    : QDialog(parent),
      piEdit_(Named(new QLineEdit(this), "PIEdit")),
      molEdit_(Named(new QLineEdit(this), "MolEdit")),
      okButton_(Named(new QPushButton("OK", this), "OkButton")),
      lButton_(Named(new QPushButton("Löschen", this), "LButton")) {
    setObjectName("PiForm");
    MarkAsForm(this);
    setWindowTitle("PI & Molekulargewicht");

    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TPiForm::OkButtonClick);
    connect(lButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(Named(new QLabel("PI", this), "PILabel"), 0, 0);
    fields->addWidget(piEdit_, 0, 1);
    fields->addWidget(Named(new QLabel("Molekulargewicht", this), "MolLabel"), 1, 0);
    fields->addWidget(molEdit_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(lButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The values are stored as well as shown, so Pi() and Mw() return them unchanged after a rejected
// dialog. Selecting all the pI text lets the first keystroke replace it.
void TPiForm::SetValues(float pi, float mw) {
    pi_ = pi;
    mw_ = mw;
    piEdit_->setText(QString::fromStdString(MarkerValueText(pi)));
    molEdit_->setText(QString::fromStdString(MarkerValueText(mw)));
    piEdit_->setFocus();
    piEdit_->selectAll();
}

// On a failed parse, focus moves to the offending field, even when there is no user interface to
// show the message.
std::optional<float> TPiForm::FieldValue(QLineEdit* edit, const char* key) {
    const std::optional<float> value = ParseMarkerValue(edit->text().toStdString());
    if (!value) {
        if (ui_ != nullptr) {
            ui_->Ask(Message::Text("Gelmira"), Message::Key(key), Buttons::Ok, Icon::Warning);
        }
        edit->setFocus();
    }
    return value;
}

void TPiForm::OkButtonClick() {
    // The pI is checked first. If both fields are bad, only the pI message appears.
    const std::optional<float> pi = FieldValue(piEdit_, "PIWertAngeben");
    if (!pi) {
        return;
    }
    const std::optional<float> mw = FieldValue(molEdit_, "MolekulargewichtAngeben");
    if (!mw) {
        return;
    }
    // The stored values change only here, after both fields have parsed, so a failed OK leaves the
    // previous values in place.
    pi_ = *pi;
    mw_ = *mw;
    accept();
}

}  // namespace gelmira
