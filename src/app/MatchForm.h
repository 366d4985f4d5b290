#pragma once

// The match status window ("Matchingstatus"), one for the whole program: it appears with the
// open matchset and lists its gels in a grid drawn by the window itself, one row per gel
// with its number in a circle (a filled circle for the gel whose window is active) and its
// file name, gel 1 in red as the one the others are compared with. OK and "Abbruch" confirm
// or cancel a pick of the landmark and manual matching tools. Its close box closes the
// matchset rather than the window: the window is there exactly while a matchset is open.

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;
class QPushButton;

namespace gelmira {

class TMatchForm : public QWidget {
    Q_OBJECT
public:
    explicit TMatchForm(QWidget* parent = nullptr);

    // A gel of the matchset as the grid shows it: its file path and whether its window is
    // the active one.
    struct Gel {
        QString FileName;
        bool Active = false;
    };
    // Where the grid reads the gels from, gel 1 first, each time it is drawn.
    void SetGels(std::function<QList<Gel>()> gels) { gels_ = std::move(gels); }

    // What a cell of the grid shows: a number glyph and a text after it, in the text's
    // colour, on the fixed colour (the header row) or the grid's colour.
    struct Cell {
        QString Glyph;
        QString Text;
        QColor TextColour;
        bool Fixed = false;
    };
    // Column 0 or 1, row 0 the header, row i the gel i.
    Cell GridCell(int column, int row) const;
    // Draws a cell into `rect` of the grid.
    void GridDrawCell(QPainter& painter, int column, int row, const QRect& rect) const;
    // A click into a cell: in column 0 of a gel's row the gel is asked to become the active
    // one. No cell is ever selected.
    void GridSelectCell(int column, int row);

    QWidget* Grid() const { return grid_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* AbbruchButton() const { return abbruchButton_; }

    static constexpr int ColumnWidths[2] = {89, 85};
    static constexpr int RowHeight = 16;
    static constexpr int RowCount = 11;  // the header and ten gels

signals:
    void Shown();
    void Hidden();
    // The close box: the matchset is to be closed.
    void CloseRequested();
    // Gel `gel` (1-based) was clicked in the grid.
    void GelClicked(int gel);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<QList<Gel>()> gels_;
    QWidget* grid_;
    QPushButton* okButton_;
    QPushButton* abbruchButton_;
};

// The gel's number in a circle: white (①..⑩) for a gel whose window is not active, black
// (❶..❿) for the active one.
QString GelNumberGlyph(int gel, bool active);
// A file path without its folder and extension.
QString GelShortName(const QString& fileName);

}  // namespace gelmira
