/*
 * Draws the tool-button and program icons in code. A static table maps each button name to a
 * painting function, and Draw runs that function on a fresh transparent 20-pixel pixmap with
 * antialiasing and a thin Ink pen already set. Helpers such as Disk, Magnifier, Contrast, Sun and
 * GelWithSpots draw parts that several icons share. A name missing from the table gets an empty
 * icon.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>

namespace gelmira {

namespace {

// Side in pixels of every square pixmap; all coordinates below assume the range 0..20.
constexpr int IconSize = 20;

// Shared palette: Ink is the starting pen set by Draw, and the others fill or stroke parts in
// several icons.
const QColor Ink(40, 40, 40);
const QColor Paper(250, 250, 245);
const QColor Gel(205, 210, 215);
const QColor Spot(60, 60, 80);
const QColor Accent(200, 30, 30);
const QColor Blue(30, 70, 180);

using Painting = std::function<void(QPainter&)>;

// The painting may change pen, brush and transform freely; the painter is ended before the pixmap
// is wrapped, so the icon holds the finished picture.
QIcon Draw(const Painting& paint) {
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Ink, 1.2));
    paint(painter);
    painter.end();
    return QIcon(pixmap);
}

void Folder(QPainter& p) {
    p.setBrush(QColor(235, 200, 90));
    p.drawPolygon(QPolygonF({{2, 6}, {7, 6}, {9, 8}, {17, 8}, {17, 16}, {2, 16}}));
}

// A 12 by 12 blue square with a paper label at its top, placed with its top left at `at`; two of
// them 4 pixels apart make the SpeedSichernAlle picture.
void Disk(QPainter& p, QPointF at) {
    p.setBrush(Blue);
    p.drawRect(QRectF(at, QSizeF(12, 12)));
    p.setBrush(Paper);
    p.drawRect(QRectF(at + QPointF(3, 0.5), QSizeF(6, 4)));
}

// The sign selects the mark in the lens: "+" draws a horizontal and a vertical bar, "-" only the
// horizontal bar, "=" two horizontal bars, and any other text also just the horizontal bar.
void Magnifier(QPainter& p, const QString& sign) {
    p.setBrush(Paper);
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.setPen(QPen(Ink, 2.5));
    p.drawLine(QPointF(11.5, 11.5), QPointF(17, 17));
    p.setPen(QPen(Ink, 1.5));
    if (sign != "=") {
        p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    }
    if (sign == "+") {
        p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    }
    if (sign == "=") {
        p.drawLine(QPointF(5, 6), QPointF(10, 6));
        p.drawLine(QPointF(5, 9), QPointF(10, 9));
    }
}

// Contrast: a half-filled disc; brightness: a sun. The sign says up, normal or down.
void Contrast(QPainter& p, const QString& sign) {
    p.setBrush(Paper);
    p.drawEllipse(QRectF(1, 3, 12, 12));
    p.setBrush(Ink);
    // Qt measures pie angles in sixteenths of a degree: the fill starts at 12 o'clock (90 degrees)
    // and sweeps 180 degrees counter-clockwise, inking the left half of the disc.
    p.drawPie(QRectF(1, 3, 12, 12), 90 * 16, 180 * 16);
    p.setFont(QFont(p.font().family(), 8, QFont::Bold));
    p.drawText(QRectF(12, 8, 8, 12), Qt::AlignCenter, sign);
}

void Sun(QPainter& p, const QString& sign) {
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(QRectF(3, 5, 8, 8));
    // Eight rays at 45-degree steps around the disc centre (7, 9): each pass moves the origin
    // there, rotates and draws a segment 5 to 7 pixels out, and restore keeps the rotations from
    // adding up.
    for (int ray = 0; ray < 8; ++ray) {
        p.save();
        p.translate(7, 9);
        p.rotate(ray * 45.0);
        p.drawLine(QPointF(5, 0), QPointF(7, 0));
        p.restore();
    }
    p.setFont(QFont(p.font().family(), 8, QFont::Bold));
    p.drawText(QRectF(12, 8, 8, 12), Qt::AlignCenter, sign);
}

void GelWithSpots(QPainter& p) {
    p.setBrush(Gel);
    p.drawRect(QRectF(2, 2, 16, 16));
    // Spots are filled without an outline; the pen stays off afterwards, so callers that draw more
    // set their own pen.
    p.setPen(Qt::NoPen);
    p.setBrush(Spot);
    p.drawEllipse(QRectF(5, 5, 4, 3));
    p.drawEllipse(QRectF(11, 7, 3, 5));
    p.drawEllipse(QRectF(6, 12, 5, 3));
}

// Built once on the first call and kept for the program's lifetime; the keys are the tool-button
// names, so a misspelt name falls back to an empty icon.
const std::map<QString, Painting>& Paintings() {
    static const std::map<QString, Painting> paintings = {
        {"SpeedOeffnen", [](QPainter& p) { Folder(p); }},
        {"SpeedSichern",
         [](QPainter& p) {
             Disk(p, {4, 4});
         }},
        {"SpeedSichernAlle",
         [](QPainter& p) {
             Disk(p, {2, 2});
             Disk(p, {6, 6});
         }},
        {"SpeedBildDrucken",
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawRect(QRectF(5, 2, 10, 7));
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(2, 9, 16, 7));
             p.setBrush(Accent);
             p.drawEllipse(QRectF(14, 11, 2, 2));
         }},
        {"SpeedScannen",
         [](QPainter& p) {
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(2, 8, 16, 8));
             p.setPen(QPen(QColor(60, 200, 60), 2));
             p.drawLine(QPointF(4, 11), QPointF(16, 11));
         }},
        {"SpeedUndo",
         [](QPainter& p) {
             QPainterPath arc;
             arc.moveTo(5, 9);
             arc.cubicTo(8, 3, 17, 5, 15, 14);
             p.setPen(QPen(Blue, 2));
             p.drawPath(arc);
             p.setBrush(Blue);
             p.drawPolygon(QPolygonF({{2, 6}, {8, 6}, {4, 12}}));
         }},
        {"SpeedZeigen",
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawPolygon(
                 QPolygonF({{5, 2}, {5, 16}, {8, 13}, {11, 18}, {13, 17}, {10, 12}, {14, 12}}));
         }},
        {"SpeedLoeschen",
         [](QPainter& p) {
             GelWithSpots(p);
             p.setPen(QPen(Accent, 2.5));
             p.drawLine(QPointF(4, 4), QPointF(16, 16));
             p.drawLine(QPointF(16, 4), QPointF(4, 16));
         }},
        {"SpeedVerbind",
         [](QPainter& p) {
             p.setBrush(Spot);
             p.drawEllipse(QRectF(2, 6, 7, 7));
             p.drawEllipse(QRectF(11, 6, 7, 7));
             p.setPen(QPen(Accent, 2));
             p.drawLine(QPointF(7, 9.5), QPointF(13, 9.5));
         }},
        {"SpeedTrennen",
         [](QPainter& p) {
             p.setBrush(Spot);
             p.drawEllipse(QRectF(3, 4, 14, 11));
             p.setPen(QPen(Accent, 2));
             p.drawLine(QPointF(10, 1), QPointF(10, 19));
         }},
        {"SpeedNeu",
         [](QPainter& p) {
             // A dashed outline for the spot to be added, then a green plus at the lower right.
             p.setPen(QPen(Ink, 1, Qt::DashLine));
             p.drawEllipse(QRectF(2, 4, 12, 10));
             p.setPen(QPen(QColor(0, 140, 0), 2.5));
             p.drawLine(QPointF(15, 10), QPointF(15, 18));
             p.drawLine(QPointF(11, 14), QPointF(19, 14));
         }},
        {"SpeedZauber",
         [](QPainter& p) {
             p.setPen(QPen(QColor(120, 70, 20), 2.5));
             p.drawLine(QPointF(3, 17), QPointF(13, 7));
             p.setPen(QPen(QColor(230, 180, 0), 1.5));
             p.drawLine(QPointF(15, 2), QPointF(15, 8));
             p.drawLine(QPointF(12, 5), QPointF(18, 5));
             p.drawLine(QPointF(13, 3), QPointF(17, 7));
             p.drawLine(QPointF(17, 3), QPointF(13, 7));
         }},
        {"SpeedIntensitaetsprofil",
         [](QPainter& p) {
             p.drawLine(QPointF(2, 18), QPointF(18, 18));
             p.drawLine(QPointF(2, 18), QPointF(2, 2));
             p.setPen(QPen(Accent, 1.5));
             p.drawPolyline(QPolygonF({{3, 16}, {6, 15}, {8, 6}, {10, 14}, {13, 9}, {16, 16}}));
         }},
        {"SpeedBLoeschen",
         [](QPainter& p) {
             GelWithSpots(p);
             p.setPen(QPen(Accent, 1.5, Qt::DashLine));
             // NoBrush keeps the dashed frame from filling with the Spot brush left by
             // GelWithSpots and covering the spots.
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(4, 4, 12, 12));
         }},
        {"SpeedZoomIn", [](QPainter& p) { Magnifier(p, "+"); }},
        {"SpeedZoomNormal", [](QPainter& p) { Magnifier(p, "="); }},
        {"SpeedZoomOut", [](QPainter& p) { Magnifier(p, "-"); }},
        {"SpeedKontrastErhoehen", [](QPainter& p) { Contrast(p, "+"); }},
        {"SpeedKontrastNormal", [](QPainter& p) { Contrast(p, "="); }},
        {"SpeedKontrastVerringern", [](QPainter& p) { Contrast(p, "-"); }},
        {"SpeedHellErhoehen", [](QPainter& p) { Sun(p, "+"); }},
        {"SpeedHellNormal", [](QPainter& p) { Sun(p, "="); }},
        {"SpeedHellVerringern", [](QPainter& p) { Sun(p, "-"); }},
    };
    return paintings;
}

}  // namespace

// Both calls return the same static map, so comparing the iterator from find with end is valid.
QIcon ToolButtonIcon(const QString& buttonName) {
    const auto found = Paintings().find(buttonName);
    return found == Paintings().end() ? QIcon() : Draw(found->second);
}

QIcon ProgramIcon() {
    return Draw(GelWithSpots);
}

}  // namespace gelmira
