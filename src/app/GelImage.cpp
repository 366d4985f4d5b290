#include "app/GelImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "core/Arrays.h"
#include "document/GelView.h"

namespace gelmira {

TGelImage::TGelImage(QWidget* parent) : QWidget(parent) {
    setObjectName("Image");
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The status line reads out the pixel under the pointer without a button held.
    setMouseTracking(true);
}

void TGelImage::SetRaster(const TByteArray& raster) {
    picture_.SetRaster(raster);
    // A new raster has new places; the tags of the old one mean nothing there.
    tags_.clear();
    update();
}

void TGelImage::SetGreyMap(const std::array<uint8_t, 256>& greyMap) {
    if (picture_.SetGreyMap(greyMap)) {
        coloursChanged_ = true;
    }
}

void TGelImage::RepaintPixels(const PixelBox& rect) {
    QRect area = coloursChanged_ ? this->rect()
                                 : GelPicture::SurfaceRect(rect, zoom_) & this->rect();
    coloursChanged_ = false;
    area &= visibleRegion().boundingRect();
    if (!area.isEmpty()) {
        repaint(area);
    }
}

void TGelImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (picture_.IsNull() || zoom_ <= 0.0f) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    for (const QRect& exposed : event->region()) {
        picture_.Paint(painter, exposed, zoom_);
    }
    PaintTags(painter, event->region().boundingRect());
    PaintPolygon(painter);
}

void TGelImage::DrawTag(int32_t x, int32_t y) {
    if (!tags_.contains(QPoint(x, y))) {
        tags_.append(QPoint(x, y));
        RepaintPixels(TagSquare(x, y));
    }
}

void TGelImage::EraseTag(int32_t x, int32_t y) {
    if (tags_.removeAll(QPoint(x, y)) > 0) {
        RepaintPixels(TagSquare(x, y));
    }
}

void TGelImage::DropTagsIn(const PixelBox& rect) {
    tags_.removeIf([&rect](const QPoint& tag) {
        const PixelBox square = TagSquare(tag.x(), tag.y());
        return square.Left <= rect.Right && rect.Left <= square.Right &&
               square.Top <= rect.Bottom && rect.Top <= square.Bottom;
    });
}

void TGelImage::PaintTags(QPainter& painter, const QRect& exposed) const {
    if (tags_.isEmpty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(TagRimColour), 0));
    painter.setBrush(QColor(TagColour));
    for (const QPoint& tag : tags_) {
        const QRect square = GelPicture::SurfaceRect(TagSquare(tag.x(), tag.y()), zoom_);
        if (square.intersects(exposed)) {
            // The rim is drawn on the square's last row and column as well: the ellipse of a
            // rectangle one pixel smaller fills the square.
            painter.drawEllipse(square.adjusted(0, 0, -1, -1));
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void TGelImage::PaintPolygon(QPainter& painter) const {
    if (polygon_ == nullptr || polygon_->PolyCount < 2) {
        return;
    }
    const int32_t count = std::min(polygon_->PolyCount, MaxPolyPoints);
    // Whole widget pixels at the pixel centres: an aliased line between them stays inside
    // the widget pixels of its image pixels, which is all that is repainted to remove it.
    QPolygon line;
    line.reserve(count);
    for (int32_t i = 1; i <= count; ++i) {
        const PolyPoint& point = polygon_->PolyPoints[static_cast<std::size_t>(i)];
        line << QPoint(static_cast<int>(std::floor((point.X + 0.5) * zoom_)),
                       static_cast<int>(std::floor((point.Y + 0.5) * zoom_)));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(RubberBandColour), 0));
    painter.drawPolyline(line);
}

void TGelImage::mousePressEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseDown(event->button(), event->buttons(), event->modifiers(),
                   QPoint(static_cast<int>(std::floor(position.x())),
                          static_cast<int>(std::floor(position.y()))));
}

// The system reports the second press of a double-click as a double-click instead: the
// double-click goes first, then the press, as the gel window expects them.
void TGelImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit DblClick();
    }
    mousePressEvent(event);
}

void TGelImage::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseMove(event->buttons(), event->modifiers(),
                   QPoint(static_cast<int>(std::floor(position.x())),
                          static_cast<int>(std::floor(position.y()))));
}

}  // namespace gelmira
