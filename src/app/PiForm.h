#pragma once

// The pI and molecular-weight dialog of the marker tool: the values a marker spot is known
// to have, with three decimals and a point. "OK" accepts them once both are numbers;
// "Löschen" closes the dialog with the cancel result, which takes the spot's values away.
// Created once at start-up and reused.

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace gelmira {

class UserInterface;

class TPiForm : public QDialog {
    Q_OBJECT
public:
    explicit TPiForm(QWidget* parent = nullptr);

    // Where the refusal of a field that is not a number goes; set before showing.
    void SetUserInterface(UserInterface* ui) { ui_ = ui; }
    // Fills the fields with the spot's values.
    void SetValues(float pi, float mw);
    // The values accepted by the last OK.
    float Pi() const { return pi_; }
    float Mw() const { return mw_; }

    // Closes the dialog with OK when both fields hold a number, the pI first; else tells
    // the user which one is not and keeps the dialog open with that field in focus.
    void OkButtonClick();

    QLineEdit* PIEdit() const { return piEdit_; }
    QLineEdit* MolEdit() const { return molEdit_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* LButton() const { return lButton_; }

private:
    // The number in a field, or nothing after telling the user with message `key`.
    std::optional<float> FieldValue(QLineEdit* edit, const char* key);

    UserInterface* ui_ = nullptr;
    float pi_ = 0.0f;
    float mw_ = 0.0f;
    QLineEdit* piEdit_;
    QLineEdit* molEdit_;
    QPushButton* okButton_;
    QPushButton* lButton_;
};

}  // namespace gelmira
