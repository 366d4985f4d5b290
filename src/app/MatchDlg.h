#pragma once

// The dialog of the automatic matching: the capture setting, that is how many coarse
// registration rounds run before the fit settles on a radius of 10 pixels ("Kein" none,
// "Normal" 5, "Groß" 30 for gels that lie far apart), and the warning that matching again
// replaces the rows there are. Created once at start-up and reused, so it keeps the last
// choice.

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace gelmira {

class UserInterface;

class TMatchDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMatchDlg(QWidget* parent = nullptr);

    // Where the refusal of a setting outside 0..MaxCapture goes; set before showing.
    void SetUserInterface(UserInterface* ui) { ui_ = ui; }

    // The rounds of the chosen button: 0, 5 or 30; -1 while no button is chosen.
    int32_t Capture() const;

    // Closes the dialog with OK when the setting lies in 0..MaxCapture; otherwise tells
    // the user with "IterationenWählen" and keeps the dialog open.
    void OkButtonClick();

    QGroupBox* Fangradius() const { return fangradius_; }
    QRadioButton* Kein() const { return kein_; }
    QRadioButton* Normal() const { return normal_; }
    QRadioButton* Gross() const { return gross_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* AbbruchButton() const { return abbruchButton_; }

private:
    UserInterface* ui_ = nullptr;
    QGroupBox* fangradius_;
    QRadioButton* kein_;
    QRadioButton* normal_;
    QRadioButton* gross_;
    QPushButton* okButton_;
    QPushButton* abbruchButton_;
};

}  // namespace gelmira
