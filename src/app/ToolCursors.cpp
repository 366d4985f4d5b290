#include "app/ToolCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace gelmira {

namespace {

constexpr int CursorSize = 32;

// Every shape is drawn twice, wide in white and thin in black, so it stays visible on dark
// spots and on the light gel alike.
void Stroke(QPainter& painter, const QPainterPath& shape) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
}

QPainterPath Crosshair(QPointF centre, double arm) {
    QPainterPath path;
    path.moveTo(centre.x() - arm, centre.y());
    path.lineTo(centre.x() + arm, centre.y());
    path.moveTo(centre.x(), centre.y() - arm);
    path.lineTo(centre.x(), centre.y() + arm);
    return path;
}

QPainterPath Flag(bool withPrinter) {
    QPainterPath path;
    path.moveTo(4, 28);
    path.lineTo(4, 4);
    path.lineTo(18, 9);
    path.lineTo(4, 14);
    if (withPrinter) {
        path.addRect(16, 18, 12, 7);
        path.addRect(19, 14, 6, 4);
    }
    return path;
}

QPainterPath Shape(int number) {
    QPainterPath path;
    switch (number) {
        case 1:  // Zeigen: a pointer with a small ring around its hot spot
            path.addEllipse(QPointF(16, 16), 5, 5);
            path.addPath(Crosshair({16, 16}, 11));
            break;
        case 2:  // Rubber: an eraser above the hot spot
            path.addPath(Crosshair({16, 16}, 4));
            path.addPolygon(QPolygonF({{18, 14}, {26, 6}, {30, 10}, {22, 18}, {18, 14}}));
            break;
        case 3:  // Verbind: two rings joined
            path.addPath(Crosshair({16, 16}, 4));
            path.addEllipse(QPointF(8, 26), 4, 4);
            path.addEllipse(QPointF(24, 26), 4, 4);
            path.moveTo(12, 26);
            path.lineTo(20, 26);
            break;
        case 4:  // Trennen: a cutting line through a ring
            path.moveTo(16, 2);
            path.lineTo(16, 30);
            path.addEllipse(QPointF(16, 16), 9, 6);
            break;
        case 5:  // Lasso
            path.addEllipse(QPointF(18, 10), 10, 6);
            path.moveTo(10, 14);
            path.cubicTo(6, 20, 10, 24, 4, 30);
            break;
        case 6:  // Histo: a profile curve beside the hot spot
            path.addPath(Crosshair({16, 16}, 4));
            path.moveTo(18, 30);
            path.lineTo(22, 22);
            path.lineTo(25, 28);
            path.lineTo(28, 18);
            path.lineTo(31, 30);
            break;
        case 7:
        case 9:  // Tag
            path.addPath(Flag(false));
            break;
        case 8:  // TagPrint
            path.addPath(Flag(true));
            break;
        case 10: {  // PI
            path.addPath(Crosshair({16, 16}, 4));
            QFont font;
            font.setPixelSize(11);
            font.setBold(true);
            path.addText(QPointF(17, 30), font, QStringLiteral("pI"));
            break;
        }
        default:
            break;
    }
    return path;
}

QPoint HotSpot(int number) {
    switch (number) {
        case 5:
            return {4, 30};
        case 7:
        case 8:
        case 9:
            return {4, 28};
        default:
            return {16, 16};
    }
}

}  // namespace

QCursor ToolCursor(int number) {
    if (number < 1 || number > ToolCursorCount) {
        return QCursor(Qt::ArrowCursor);
    }
    QPixmap pixmap(CursorSize, CursorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Stroke(painter, Shape(number));
    painter.end();
    const QPoint hotSpot = HotSpot(number);
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace gelmira
