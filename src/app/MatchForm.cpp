/*
 * Shows the match status window: a grid drawn by the window itself plus two buttons. The private
 * TMatchGrid class only knows the cell geometry; it forwards painting and clicks per cell to the
 * form's GridDrawCell and GridSelectCell. GridCell builds a cell's contents from the gels_
 * callback, which is called afresh for every cell, so the grid always shows the current gels.
 * Show, hide and close events become signals, and the close itself is refused here.
 */
#include "app/MatchForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/Language.h"

namespace gelmira {

namespace {

// The width of the gap between cells. The background painted behind the cells shows through it as
// the grid line.
constexpr int GridLine = 1;
// The file name starts this far right of the number glyph.
constexpr int NameOffset = 15;

// The grid of the window: cells of fixed size with a line between them, each drawn by the
// window.
class TMatchGrid final : public QWidget {
public:
    // Fixed size is 89 + 85 + 2 = 176 by 11 × (16 + 1) = 187 pixels.
    explicit TMatchGrid(TMatchForm& form) : QWidget(&form), form_(form) {
        setObjectName("Grid");
        setFixedSize(TMatchForm::ColumnWidths[0] + TMatchForm::ColumnWidths[1] + 2 * GridLine,
                     TMatchForm::RowCount * (TMatchForm::RowHeight + GridLine));
    }

    // Column 0 starts at x 0 and column 1 at 89 + 1 = 90. Row 2 starts at y 2 × 17 = 34. Each cell
    // is 16 high, leaving a one-pixel line below it.
    QRect CellRect(int column, int row) const {
        const int left = column == 0 ? 0 : TMatchForm::ColumnWidths[0] + GridLine;
        return {left, row * (TMatchForm::RowHeight + GridLine), TMatchForm::ColumnWidths[column],
                TMatchForm::RowHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Filling the whole widget first makes the gaps between cells appear as lines.
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        for (int row = 0; row < TMatchForm::RowCount; ++row) {
            for (int column = 0; column < 2; ++column) {
                form_.GridDrawCell(painter, column, row, CellRect(column, row));
            }
        }
    }

    // A click on a grid line or below the last row hits no cell and is ignored.
    void mousePressEvent(QMouseEvent* event) override {
        for (int row = 0; row < TMatchForm::RowCount; ++row) {
            for (int column = 0; column < 2; ++column) {
                if (CellRect(column, row).contains(event->position().toPoint())) {
                    form_.GridSelectCell(column, row);
                    return;
                }
            }
        }
    }

private:
    TMatchForm& form_;
};

}  // namespace

// For gel numbers outside 1..10 the glyph is empty, so GridDrawCell draws no glyph. Example: gel 3
// inactive gives 0x245F + 3 = 0x2462, the circled three.
QString GelNumberGlyph(int gel, bool active) {
    if (gel < 1 || gel > 10) {
        return QString();
    }
    // U+2460.. circled digit one.., U+2776.. dingbat negative circled digit one..
    return QString(QChar((active ? 0x2775 : 0x245F) + gel));
}

// "/data/gel1.tif" gives "gel1". Only the last extension is removed, so "a.b.tif" gives "a.b".
QString GelShortName(const QString& fileName) {
    return QFileInfo(fileName).completeBaseName();
}

TMatchForm::TMatchForm(QWidget* parent)
    // A close box and no more: the window is not minimised or maximised on its own.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      okButton_(new QPushButton("Ok", this)),
      abbruchButton_(new QPushButton("Abbruch", this)) {
    setObjectName("MatchForm");
    MarkAsForm(this);
    setWindowTitle("Matchingstatus");
    // The grid is a child of the form and is laid out above the buttons.
    grid_ = new TMatchGrid(*this);

    okButton_->setObjectName("OkButton");
    okButton_->setDefault(true);
    // Both buttons start disabled and have no connections here. Other code reaches them through
    // OkButton() and AbbruchButton().
    okButton_->setEnabled(false);
    abbruchButton_->setObjectName("AbbruchButton");
    abbruchButton_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(abbruchButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Row 0 is the header. Column 1 of every gel row, and every row past the last gel, stays an empty
// cell in the base colour. Example: with 3 gels, row 4 is empty.
TMatchForm::Cell TMatchForm::GridCell(int column, int row) const {
    Cell cell;
    if (row == 0) {
        cell.Fixed = true;
        cell.Text = column == 0 ? "File" : "Status";
        cell.TextColour = Qt::black;
        return cell;
    }
    const QList<Gel> gels = gels_ ? gels_() : QList<Gel>();
    // This test keeps row − 1 a valid index. Rows 1..size map to gels 0..size − 1.
    if (column != 0 || row > gels.size()) {
        return cell;
    }
    const Gel& gel = gels[row - 1];
    // Row number and gel number coincide because gel 1 sits in row 1.
    cell.Glyph = GelNumberGlyph(row, gel.Active);
    cell.Text = GelShortName(gel.FileName);
    // Gel 1 is the one the others are compared with.
    cell.TextColour = row == 1 ? QColor(255, 0, 0) : QColor(128, 128, 128);
    return cell;
}

// Inside a cell, the glyph gets a 15-pixel box starting 2 pixels in, and the name starts 15 + 2
// further on, 19 pixels from the cell's left edge. The clip cuts long names at the cell border.
// save and restore keep the font, pen and clip of one cell from carrying into the next.
void TMatchForm::GridDrawCell(QPainter& painter, int column, int row, const QRect& rect) const {
    const Cell cell = GridCell(column, row);
    painter.fillRect(rect, palette().color(cell.Fixed ? QPalette::Button : QPalette::Base));
    painter.save();
    painter.setClipRect(rect);
    int left = rect.left() + 2;
    if (!cell.Glyph.isEmpty()) {
        QFont glyphFont = font();
        glyphFont.setPixelSize(14);
        painter.setFont(glyphFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(left, rect.top(), NameOffset, rect.height()), Qt::AlignCenter,
                         cell.Glyph);
        left += NameOffset + 2;
    }
    if (!cell.Text.isEmpty()) {
        QFont textFont = font();
        textFont.setPixelSize(12);
        painter.setFont(textFont);
        painter.setPen(cell.TextColour);
        painter.drawText(QRect(left, rect.top(), rect.right() - left, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, cell.Text);
    }
    painter.restore();
}

// Uses the same bounds as GridCell, so clicks on the header, on empty rows or in column 1 emit
// nothing.
void TMatchForm::GridSelectCell(int column, int row) {
    const int gels = gels_ ? static_cast<int>(gels_().size()) : 0;
    if (column == 0 && row >= 1 && row <= gels) {
        emit GelClicked(row);
    }
}

void TMatchForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring the program. Only a
    // show() by the program emits Shown.
    if (!event->spontaneous()) {
        emit Shown();
    }
}

void TMatchForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The window system hides it with a minimised program; that is no hiding of the window.
    if (!event->spontaneous()) {
        emit Hidden();
    }
}

void TMatchForm::closeEvent(QCloseEvent* event) {
    // The window goes when the matchset is closed, and the user may still cancel that.
    event->ignore();
    emit CloseRequested();
}

}  // namespace gelmira
