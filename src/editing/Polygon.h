#pragma once

// The inside of a polygon drawn with the lasso tools, as a set of image pixels.
//
// Coordinates are 0-based image pixels, y = 0 at the top; a vertex stands for the centre
// of its pixel. The points are the clicked ones in order (PolyPoints 1..PolyCount); the
// copies of the last point that pad the outline to 300 points add nothing and need not be
// passed.
//
// Lines: a line from point a to point b sets one pixel per step along its longer axis,
// both end pixels included. At step t (0 at a) the shorter axis has moved
// floor((2·t·|d short| + |d long|) / (2·|d long|)) pixels towards b, that is the exact
// line rounded to the nearest pixel, a half rounded away from a. Every pixel whose centre
// lies on the exact line is therefore part of the drawn line.
//
// Fill: even-odd (alternate) rule sampled at pixel centres. A centre is inside when a ray
// from it to the right crosses the outline an odd number of times; an edge counts on the
// rows it spans from its upper end included to its lower end excluded, so a vertex counts
// once and horizontal edges not at all. Centres on the outline may fall either way, but
// those pixels are outline pixels, which every tool either takes or leaves as a whole, so
// the sets below do not depend on it.
//
// The sets the tools need (Inside):
//   FilledWithOutline  - fill and outline (delete area);
//   FilledNoOutline    - fill without the outline pixels (join, add spot);
//   LineOnly           - the open polyline through the points, no closing line (split).

#include <cstdint>
#include <span>
#include <vector>

#include "core/PixelBox.h"
#include "document/GelView.h"

namespace gelmira {

enum class PolygonInside { FilledWithOutline, FilledNoOutline, LineOnly };

// The pixels of one polygon tool within a rectangle of the image.
class PolygonMask {
public:
    PolygonMask() = default;
    explicit PolygonMask(const PixelBox& box);

    const PixelBox& Box() const { return box_; }
    // Whether image pixel (x, y) is inside; pixels outside Box are not.
    bool Inside(int32_t x, int32_t y) const {
        if (x < box_.Left || x > box_.Right || y < box_.Top || y > box_.Bottom)
            return false;
        return cells_[Index(x, y)] != 0;
    }
    void Set(int32_t x, int32_t y, bool inside) {
        if (x < box_.Left || x > box_.Right || y < box_.Top || y > box_.Bottom)
            return;
        cells_[Index(x, y)] = inside ? 1 : 0;
    }

private:
    std::size_t Index(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(y - box_.Top) * static_cast<std::size_t>(box_.Width()) +
               static_cast<std::size_t>(x - box_.Left);
    }

    PixelBox box_;
    std::vector<uint8_t> cells_;  // row by row from the top, 1 = inside
};

// Calls plot(x, y) for every pixel of the line from a to b, in order from a.
template <typename Plot>
void DrawLine(PolyPoint a, PolyPoint b, Plot&& plot) {
    const int64_t dx = int64_t{b.X} - a.X, dy = int64_t{b.Y} - a.Y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool alongX = adx >= ady;
    const int64_t longSteps = alongX ? adx : ady, shortLen = alongX ? ady : adx;
    int32_t x = a.X, y = a.Y;
    // remainder = 2·t·shortLen + longSteps - 2·longSteps·offset, kept in [0, 2·longSteps).
    int64_t remainder = longSteps;
    for (int64_t t = 0;; ++t) {
        plot(x, y);
        if (t == longSteps)
            break;
        remainder += 2 * shortLen;
        const bool shortStep = remainder >= 2 * longSteps;
        if (shortStep)
            remainder -= 2 * longSteps;
        if (alongX) {
            x += sx;
            if (shortStep)
                y += sy;
        } else {
            y += sy;
            if (shortStep)
                x += sx;
        }
    }
}

// The smallest rectangle holding all the points (empty for no points).
PixelBox PolygonBounds(std::span<const PolyPoint> points);

// The pixels of `box` that the tool of `kind` takes for the polygon through `points`
// (at least one point). Pixels outside `box` are never inside.
PolygonMask RasterisePolygon(std::span<const PolyPoint> points, PolygonInside kind,
                             const PixelBox& box);

}  // namespace gelmira
