#pragma once

// The spot search window: a spot number typed in is looked for in the active gel, which
// scrolls to the spot and shows it. The window stays on top for further searches until
// "Schließen" hides it; it is created once and only shown and hidden.

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace gelmira {

class UserInterface;

class TSuchenWin : public QDialog {
    Q_OBJECT
public:
    explicit TSuchenWin(QWidget* parent = nullptr);

    // Where the refusal of a text that is no number goes.
    void SetUserInterface(UserInterface* ui) { ui_ = ui; }

    // "Suchen": a decimal whole number in the field is asked for; anything else is told
    // with "SpotNummerAngeben" and nothing more happens.
    void OkButtonClick();
    // "Schließen": hides the window.
    void AbbruchButtonClick();

    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* AbbruchButton() const { return abbruchButton_; }

signals:
    void SpotRequested(qint64 number);

protected:
    void showEvent(QShowEvent* event) override;

private:
    UserInterface* ui_ = nullptr;
    QLineEdit* edit_;
    QPushButton* okButton_;
    QPushButton* abbruchButton_;
};

}  // namespace gelmira
