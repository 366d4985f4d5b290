#include "editing/Polygon.h"

#include <algorithm>

namespace gelmira {

namespace {

// The smallest integer not below num / den, for den > 0.
int64_t CeilDiv(int64_t num, int64_t den) {
    const int64_t q = num / den;
    return (num % den != 0 && num > 0) ? q + 1 : q;
}

// Marks the even-odd fill of the closed polygon row by row: on each row the crossings of
// the outline, sorted, bound the inside runs pairwise.
void Fill(std::span<const PolyPoint> points, PolygonMask& mask) {
    const PixelBox& box = mask.Box();
    const std::size_t n = points.size();
    std::vector<int64_t> crossings;
    for (int32_t y = box.Top; y <= box.Bottom; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            PolyPoint a = points[i], b = points[(i + 1) % n];
            if (a.Y == b.Y)
                continue;
            if (a.Y > b.Y)
                std::swap(a, b);
            if (y < a.Y || y >= b.Y)
                continue;
            // The crossing lies at x = a.X + (y - a.Y)·(b.X - a.X)/(b.Y - a.Y); the centres
            // left of it are those with x < its ceiling.
            crossings.push_back(
                a.X + CeilDiv((int64_t{y} - a.Y) * (int64_t{b.X} - a.X), int64_t{b.Y} - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int64_t from = std::max<int64_t>(crossings[k], box.Left);
            const int64_t to = std::min<int64_t>(crossings[k + 1] - 1, box.Right);
            for (int64_t x = from; x <= to; ++x)
                mask.Set(static_cast<int32_t>(x), y, true);
        }
    }
}

}  // namespace

PolygonMask::PolygonMask(const PixelBox& box)
    : box_(box),
      cells_(static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height()), 0) {}

PixelBox PolygonBounds(std::span<const PolyPoint> points) {
    if (points.empty())
        return {};
    PixelBox bounds{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const PolyPoint& p : points) {
        bounds.Left = std::min(bounds.Left, p.X);
        bounds.Right = std::max(bounds.Right, p.X);
        bounds.Top = std::min(bounds.Top, p.Y);
        bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
    return bounds;
}

PolygonMask RasterisePolygon(std::span<const PolyPoint> points, PolygonInside kind,
                             const PixelBox& box) {
    PolygonMask mask(box.Empty() ? PixelBox{} : box);
    if (points.empty() || box.Empty())
        return mask;
    const std::size_t n = points.size();
    if (kind != PolygonInside::LineOnly)
        Fill(points, mask);
    // Outline pixels are taken by delete area and the split line, and left out by join and
    // add, whatever the fill said about them.
    const bool outlineInside = kind != PolygonInside::FilledNoOutline;
    const auto plot = [&mask, outlineInside](int32_t x, int32_t y) {
        mask.Set(x, y, outlineInside);
    };
    const std::size_t segments = kind == PolygonInside::LineOnly ? n - 1 : n;
    if (segments == 0)
        plot(points[0].X, points[0].Y);
    for (std::size_t i = 0; i < segments; ++i)
        DrawLine(points[i], points[(i + 1) % n], plot);
    return mask;
}

}  // namespace gelmira
