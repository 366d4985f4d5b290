#pragma once

// The spot data window, one for the whole program: the measurements of the spot last shown
// with the show tool or found by the spot search, and its match state. It floats over the
// main window; "Schließen" only hides it, and whoever shows spots hears of that, since the
// tags of the shown spots go with it.

#include <QWidget>

class QLabel;
class QPushButton;

namespace gelmira {

struct SpotInfoTexts;

class TSpotInfoWin : public QWidget {
    Q_OBJECT
public:
    explicit TSpotInfoWin(QWidget* parent = nullptr);

    // Fills the value labels of a spot's own data.
    void ShowValues(const SpotInfoTexts& values);
    // Fills the three lines of the spot's match state: its scaled intensity, the spots of
    // its match row and its match status.
    void ShowMatchLines(const QString& kalInt, const QString& matchSpots, const QString& status);

    // The value label of that name ("LabelSpot", "LabelX", ... "LabelStatus").
    QLabel* Value(const char* name) const;
    QPushButton* ButtonClose() const { return buttonClose_; }

signals:
    // The window was hidden, by its button or by the program.
    void Hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPushButton* buttonClose_;
};

}  // namespace gelmira
