/*
 * Builds the spot search tool window and turns its text into a spot number. The constructor lays
 * out the label, the field and the two buttons, showEvent readies the field for typing, and
 * OkButtonClick emits SpotRequested with the parsed number or else warns through the user
 * interface given to SetUserInterface.
 */
#include "app/SuchenWin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Language.h"
#include "core/Interaction.h"

namespace gelmira {

TSuchenWin::TSuchenWin(QWidget* parent)
    // A tool window with a title bar only: no close box, no system menu.
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      edit_(new QLineEdit(this)),
      okButton_(new QPushButton("Suchen", this)),
      abbruchButton_(new QPushButton("Schließen", this)) {
    setObjectName("SuchenWin");
    MarkAsForm(this);
    setWindowTitle("Spot suchen");
    setModal(false);

    auto* label = new QLabel("Spot Nr.", this);
    label->setObjectName("NummerLabel");
    edit_->setObjectName("Edit");
    okButton_->setObjectName("OkButton");
    abbruchButton_->setObjectName("AbbruchButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TSuchenWin::OkButtonClick);
    connect(abbruchButton_, &QPushButton::clicked, this, &TSuchenWin::AbbruchButtonClick);

    auto* number = new QHBoxLayout;
    number->addWidget(label);
    number->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(abbruchButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(number);
    layout->addLayout(buttons);
    // SetFixedSize keeps the window at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSuchenWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus plus a full selection on every show let a new number replace the last one by simply
    // typing.
    edit_->setFocus();
    edit_->selectAll();
}

void TSuchenWin::OkButtonClick() {
    bool isNumber = false;
    // Trimmed and read in base 10: " 42 " gives 42, while "0x2A" or an empty field fails and only
    // the warning follows.
    const qint64 number = edit_->text().trimmed().toLongLong(&isNumber, 10);
    if (!isNumber) {
        // Without a user interface the refusal shows nothing.
        if (ui_ != nullptr) {
            ui_->Ask(Message::Text("Spot suchen"), Message::Key("SpotNummerAngeben"), Buttons::Ok,
                     Icon::Warning);
        }
        return;
    }
    emit SpotRequested(number);
}

void TSuchenWin::AbbruchButtonClick() {
    hide();
}

}  // namespace gelmira
