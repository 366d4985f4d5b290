#include "app/GelImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "core/Arrays.h"

namespace gelmira {

TGelImage::TGelImage(QWidget* parent) : QWidget(parent) {
    setObjectName("Image");
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The status line reads out the pixel under the pointer without a button held.
    setMouseTracking(true);
}

void TGelImage::SetRaster(const TByteArray& raster) {
    picture_.SetRaster(raster);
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
}

void TGelImage::mousePressEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseDown(event->button(), event->buttons(), event->modifiers(),
                   QPoint(static_cast<int>(std::floor(position.x())),
                          static_cast<int>(std::floor(position.y()))));
}

void TGelImage::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseMove(event->buttons(), event->modifiers(),
                   QPoint(static_cast<int>(std::floor(position.x())),
                          static_cast<int>(std::floor(position.y()))));
}

}  // namespace gelmira
