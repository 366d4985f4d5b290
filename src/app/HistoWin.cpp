/*
 * Implements the intensity-profile panel: a fixed-size raised frame holding a highlighted caption
 * strip over a plot area. On every paint the plot reads the document's raster and the view's
 * profile position through ProfilePlotPoints, so repainting the plot after the profile moves is
 * enough to show the new curve. The frame filters the mouse events of its caption strip to drag
 * itself inside its parent widget. Closing only hides it and emits Closed.
 */
#include "app/HistoWin.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Arrays.h"
#include "document/GelDocument.h"
#include "document/GelView.h"

namespace gelmira {

namespace {

// Height of the caption strip; the close button is 2 pixels smaller (14 x 14) so it fits inside
// it.
constexpr int CaptionHeight = 16;

// Holds references, not copies, so the document and view passed in must outlive the plot.
class ProfilePlot : public QWidget {
public:
    ProfilePlot(const GelDocument& document, const GelView& view, QWidget* parent)
        : QWidget(parent), document_(document), view_(view) {
        setObjectName("Plot");
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto points = ProfilePlotPoints(document_.ImageData, view_.ProfileX, view_.ProfileY);
        QPainter painter(this);
        // Width 0 is Qt's cosmetic pen: one device pixel wide at any scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }

private:
    const GelDocument& document_;
    const GelView& view_;
};

}  // namespace

std::array<QPoint, 2 * ProfileHalfLength + 1> ProfilePlotPoints(const TByteArray& raster,
                                                                int32_t profileX,
                                                                int32_t profileY) {
    std::array<QPoint, 2 * ProfileHalfLength + 1> points;
    // Checked once for the whole line; when the row lies outside the raster every point takes
    // value 0 and the curve lies flat at y = 64.
    const bool rowInside = profileY >= 0 && profileY < raster.Height;
    for (int d = -ProfileHalfLength; d <= ProfileHalfLength; ++d) {
        // Computed in 64 bits so a profileX near the int32 limit plus d cannot overflow before the
        // range test.
        const int64_t x = int64_t{profileX} + d;
        const int value = rowInside && x >= 0 && x < raster.Width
                              ? raster.Pixel0(static_cast<int32_t>(x), profileY)
                              : 0;
        // Example: a byte of 128 gives 128 / 4 = 32, so y = 32. The x values run from 3 (d = -50)
        // to 103 (d = 50).
        points[static_cast<std::size_t>(d + ProfileHalfLength)] = QPoint(d + 53, 64 - value / 4);
    }
    return points;
}

THistoWin::THistoWin(const GelDocument& document, const GelView& view, QWidget* parent)
    : QFrame(parent) {
    setObjectName("HistoWin");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFixedSize(FormWidth, FormHeight);

    auto* strip = new QWidget(this);
    strip->setObjectName("CaptionStrip");
    strip->setFixedHeight(CaptionHeight);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Highlight);
    strip->setForegroundRole(QPalette::HighlightedText);
    // The frame, not the strip, handles the strip's mouse events; this is what makes the strip a
    // drag handle.
    strip->installEventFilter(this);
    caption_ = new QLabel("Intensität", strip);
    caption_->setForegroundRole(QPalette::HighlightedText);
    // Presses on the caption text pass through to the strip, so a drag can start anywhere on it.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = caption_->font();
    small.setPixelSize(11);
    caption_->setFont(small);
    auto* closeButton = new QToolButton(strip);
    closeButton->setObjectName("CloseButton");
    closeButton->setAutoRaise(true);
    closeButton->setFixedSize(CaptionHeight - 2, CaptionHeight - 2);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(3, 0, 1, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(caption_, 1);
    stripLayout->addWidget(closeButton);

    plot_ = new ProfilePlot(document, view, this);
    auto* layout = new QVBoxLayout(this);
    // Margins equal to the frame width keep the strip and plot inside the raised frame line
    // instead of painting over it.
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(plot_, 1);
}

void THistoWin::SetCaption(const QString& caption) {
    caption_->setText(caption);
    setWindowTitle(caption);
}

QString THistoWin::Caption() const {
    return caption_->text();
}

// The panel is only hidden, never destroyed, so it keeps its place and can be shown again. Closed
// lets the owner react.
void THistoWin::closeEvent(QCloseEvent* event) {
    event->accept();
    hide();
    emit Closed();
}

// Dragging the caption strip moves the window, kept inside the gel window.
bool THistoWin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            dragging_ = true;
            // The offset of the press from the window's position. Example: a press at global (500,
            // 300) on a window at (40, 20) stores (460, 280). Moving to (510, 305) then places the
            // window at (50, 25).
            dragStart_ = mouse->globalPosition().toPoint() - pos();
            raise();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && dragging_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QPoint place = mouse->globalPosition().toPoint() - dragStart_;
        if (const QWidget* owner = parentWidget()) {
            // std::max keeps the upper bound from falling below 0 when the panel is larger than
            // its owner. The panel then stays pinned at 0.
            place.setX(std::clamp(place.x(), 0, std::max(owner->width() - width(), 0)));
            place.setY(std::clamp(place.y(), 0, std::max(owner->height() - height(), 0)));
        }
        move(place);
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && dragging_) {
        dragging_ = false;
        return true;
    }
    // Presses with other buttons, and moves or releases outside a drag, get the default handling.
    return QFrame::eventFilter(watched, event);
}

}  // namespace gelmira
