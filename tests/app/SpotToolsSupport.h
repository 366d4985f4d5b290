#pragma once

// Driving the spot tools of a gel window with the mouse, as a user does: clicks, moves and
// the double-click that closes a polygon, on image pixels at the window's zoom; and a small
// gel with rectangular spots to edit.

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <initializer_list>

#include "app/GelImage.h"
#include "app/SpotWin.h"
#include "core/Rounding.h"
#include "document/GelDocument.h"

namespace gelmira::testing {

// The widget pixel at the centre of image pixel (x, y).
inline QPoint WidgetPoint(const TSpotWin* gel, int x, int y) {
    const double zoom = gel->View().Zoom;
    return {Trunc((x + 0.5) * zoom), Trunc((y + 0.5) * zoom)};
}

inline void ClickPixel(TSpotWin* gel, int x, int y) {
    QTest::mouseClick(gel->Image(), Qt::LeftButton, Qt::NoModifier, WidgetPoint(gel, x, y));
}

// The pointer moves over image pixel (x, y) with `buttons` held.
inline void MovePointer(TSpotWin* gel, int x, int y, Qt::MouseButtons buttons = Qt::NoButton) {
    const QPoint at = WidgetPoint(gel, x, y);
    QMouseEvent move(QEvent::MouseMove, at, gel->Image()->mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(gel->Image(), &move);
}

// A double-click on image pixel (x, y) as the system sends it: press and release, then the
// double-click in place of the second press, and its release.
inline void DoubleClickPixel(TSpotWin* gel, int x, int y) {
    const QPoint at = WidgetPoint(gel, x, y);
    QTest::mouseClick(gel->Image(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(gel->Image(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(gel->Image(), Qt::LeftButton, Qt::NoModifier, at);
}

// A polygon of a lasso tool: a click on every point but the last, then the double-click on
// the last one, with the pointer moving from point to point in between.
inline void DrawPolygon(TSpotWin* gel, std::initializer_list<QPoint> points) {
    int index = 0;
    for (const QPoint& point : points) {
        if (index > 0) {
            MovePointer(gel, point.x(), point.y());
        }
        if (++index < static_cast<int>(points.size())) {
            ClickPixel(gel, point.x(), point.y());
        } else {
            DoubleClickPixel(gel, point.x(), point.y());
        }
    }
}

// The gel picture as it now is on the screen, which shows only what was repainted.
inline QImage OnScreen(const TSpotWin* gel) {
    const QWidget* image = gel->Image();
    QWindow* window = image->window()->windowHandle();
    const QPoint origin = image->mapTo(image->window(), QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), image->width(), image->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The gel picture painted afresh as a whole.
inline QImage Rendered(const TSpotWin* gel) {
    return gel->Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline int CountColour(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += picture.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// Labels spot `spot` on the pixels left..right x top..bottom and enters it in the table
// with its centre as reference point.
inline void AddRectSpot(GelDocument& document, int32_t spot, int left, int top, int right,
                        int bottom) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            document.Labels.Item0(x, y) = static_cast<uint16_t>(spot);
        }
    }
    document.Spots.SpotX[static_cast<std::size_t>(spot)] =
        static_cast<int16_t>((left + right) / 2 + 1);
    document.Spots.SpotY[static_cast<std::size_t>(spot)] =
        static_cast<int16_t>((top + bottom) / 2 + 1);
    document.SpotCount = std::max(document.SpotCount, spot);
}

}  // namespace gelmira::testing
