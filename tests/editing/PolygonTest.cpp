// The pixel sets of the lasso tools: the fill, the outline and the split line, checked on
// drawn examples and against a slow per-pixel version over many random polygons.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editing/Polygon.h"

namespace gelmira {
namespace {

// The mask over `box` as rows of '#' (inside) and '.', top row first.
std::vector<std::string> RowsOf(const PolygonMask& mask, const PixelBox& box) {
    std::vector<std::string> rows;
    for (int32_t y = box.Top; y <= box.Bottom; ++y) {
        std::string row;
        for (int32_t x = box.Left; x <= box.Right; ++x)
            row += mask.Inside(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct DrawnCase {
    const char* name;
    std::vector<PolyPoint> points;
    PolygonInside kind;
    std::vector<std::string> expected;  // over the box (0, 0)..(width-1, height-1)
};

TEST(PolygonTest, DrawnShapesGiveTheirPixelSets) {
    const std::vector<PolyPoint> square{{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    // Traced twice, every centre is crossed an even number of times: no fill at all.
    const std::vector<PolyPoint> squareTwice{{1, 1}, {5, 1}, {5, 5}, {1, 5},
                                             {1, 1}, {5, 1}, {5, 5}, {1, 5}};
    // A U: the notch from the top is outside.
    const std::vector<PolyPoint> u{{0, 0}, {2, 0}, {2, 4}, {4, 4}, {4, 0}, {6, 0}, {6, 6}, {0, 6}};
    // A bow tie: two triangles meeting at (3, 3).
    const std::vector<PolyPoint> bowTie{{0, 0}, {6, 0}, {0, 6}, {6, 6}};
    const std::vector<DrawnCase> cases{
        {"square with outline",
         square,
         PolygonInside::FilledWithOutline,
         {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        {"square without outline",
         square,
         PolygonInside::FilledNoOutline,
         {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}},
        {"square as a line: no closing side",
         square,
         PolygonInside::LineOnly,
         {".......", ".#####.", ".....#.", ".....#.", ".....#.", ".#####.", "......."}},
        {"square traced twice with outline",
         squareTwice,
         PolygonInside::FilledWithOutline,
         {".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"square traced twice without outline",
         squareTwice,
         PolygonInside::FilledNoOutline,
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {"concave U without outline",
         u,
         PolygonInside::FilledNoOutline,
         {".......", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"concave U with outline",
         u,
         PolygonInside::FilledWithOutline,
         {"###.###", "###.###", "###.###", "###.###", "#######", "#######", "#######"}},
        {"bow tie with outline",
         bowTie,
         PolygonInside::FilledWithOutline,
         {"#######", ".#####.", "..###..", "...#...", "..###..", ".#####.", "#######"}},
        {"bow tie without outline",
         bowTie,
         PolygonInside::FilledNoOutline,
         {".......", "..###..", "...#...", ".......", "...#...", "..###..", "......."}},
        {"bow tie as a line",
         bowTie,
         PolygonInside::LineOnly,
         {"#######", ".....#.", "....#..", "...#...", "..#....", ".#.....", "#######"}},
    };
    for (const DrawnCase& c : cases) {
        const PixelBox box{0, 0, 6, 6};
        EXPECT_EQ(RowsOf(RasterisePolygon(c.points, c.kind, box), box), c.expected) << c.name;
    }
}

// A line rounds the exact line to the nearest pixel; a half goes away from its start.
TEST(PolygonTest, LinesRoundHalvesAwayFromTheirStart) {
    const PixelBox box{0, 0, 4, 1};
    const std::vector<PolyPoint> forward{{0, 0}, {4, 1}}, backward{{4, 1}, {0, 0}};
    EXPECT_EQ(RowsOf(RasterisePolygon(forward, PolygonInside::LineOnly, box), box),
              (std::vector<std::string>{"##...", "..###"}));
    EXPECT_EQ(RowsOf(RasterisePolygon(backward, PolygonInside::LineOnly, box), box),
              (std::vector<std::string>{"###..", "...##"}));
}

// Only pixels within the box count; outline and fill outside it are cut off.
TEST(PolygonTest, PixelsOutsideTheBoxAreNeverInside) {
    const std::vector<PolyPoint> square{{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    const PixelBox box{3, 2, 8, 3};
    const PolygonMask mask = RasterisePolygon(square, PolygonInside::FilledWithOutline, box);
    EXPECT_EQ(RowsOf(mask, box), (std::vector<std::string>{"###...", "###..."}));
    EXPECT_FALSE(mask.Inside(2, 2));
    EXPECT_FALSE(mask.Inside(3, 1));
}

// ---- The slow version: each pixel on its own ----

// The pixels of the line a-b, from the definition: step t along the longer axis moves the
// shorter one by round(t · short / long), halves away from a.
std::vector<PolyPoint> SlowLine(PolyPoint a, PolyPoint b) {
    const int64_t dx = int64_t{b.X} - a.X, dy = int64_t{b.Y} - a.Y;
    const int64_t len = std::max(std::abs(dx), std::abs(dy));
    std::vector<PolyPoint> pixels;
    for (int64_t t = 0; t <= len; ++t) {
        const auto moved = [&](int64_t d) {
            if (len == 0)
                return int64_t{0};
            const int64_t m = (2 * t * std::abs(d) + len) / (2 * len);
            return d < 0 ? -m : m;
        };
        pixels.push_back(
            {static_cast<int32_t>(a.X + moved(dx)), static_cast<int32_t>(a.Y + moved(dy))});
    }
    return pixels;
}

// Whether the centre (x, y) is inside by the even-odd rule: crossings to its right of the
// edges spanning its row, an edge's upper end counted, its lower end not. With
// `otherTies` edges count from their lower end instead and a crossing at the centre itself
// counts: centres on the outline then may fall the other way.
bool SlowEvenOdd(const std::vector<PolyPoint>& points, int32_t x, int32_t y, bool otherTies) {
    bool inside = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        PolyPoint a = points[i], b = points[(i + 1) % points.size()];
        if (a.Y == b.Y)
            continue;
        if (a.Y > b.Y)
            std::swap(a, b);
        const bool spans = otherTies ? (y > a.Y && y <= b.Y) : (y >= a.Y && y < b.Y);
        if (!spans)
            continue;
        // x < a.X + (y - a.Y)(b.X - a.X)/(b.Y - a.Y), multiplied out (b.Y - a.Y > 0).
        const int64_t lhs = (int64_t{x} - a.X) * (int64_t{b.Y} - a.Y);
        const int64_t rhs = (int64_t{y} - a.Y) * (int64_t{b.X} - a.X);
        if (otherTies ? lhs <= rhs : lhs < rhs)
            inside = !inside;
    }
    return inside;
}

std::vector<std::string> SlowRows(const std::vector<PolyPoint>& points, PolygonInside kind,
                                  const PixelBox& box, bool otherTies) {
    std::vector<std::string> rows(static_cast<std::size_t>(box.Height()),
                                  std::string(static_cast<std::size_t>(box.Width()), '.'));
    const auto mark = [&](int32_t x, int32_t y, char c) {
        if (x >= box.Left && x <= box.Right && y >= box.Top && y <= box.Bottom) {
            rows[static_cast<std::size_t>(y - box.Top)][static_cast<std::size_t>(x - box.Left)] = c;
        }
    };
    std::vector<bool> onLine(rows.size() * rows[0].size(), false);
    const std::size_t n = points.size();
    const std::size_t segments = kind == PolygonInside::LineOnly ? n - 1 : n;
    if (kind != PolygonInside::LineOnly) {
        for (int32_t y = box.Top; y <= box.Bottom; ++y) {
            for (int32_t x = box.Left; x <= box.Right; ++x) {
                if (SlowEvenOdd(points, x, y, otherTies))
                    mark(x, y, '#');
            }
        }
    }
    const char outline = kind == PolygonInside::FilledNoOutline ? '.' : '#';
    for (std::size_t i = 0; i < segments; ++i) {
        for (const PolyPoint& p : SlowLine(points[i], points[(i + 1) % n]))
            mark(p.X, p.Y, outline);
    }
    return rows;
}

TEST(PolygonTest, RandomPolygonsMatchTheSlowVersion) {
    std::mt19937 random(20261213);
    const PolygonInside kinds[] = {PolygonInside::FilledWithOutline, PolygonInside::FilledNoOutline,
                                   PolygonInside::LineOnly};
    for (int round = 0; round < 3000; ++round) {
        const int count = 2 + static_cast<int>(random() % 9);
        const int32_t span = 3 + static_cast<int32_t>(random() % 14);
        std::vector<PolyPoint> points;
        for (int i = 0; i < count; ++i) {
            points.push_back(
                {static_cast<int32_t>(random() % span), static_cast<int32_t>(random() % span)});
        }
        // Mostly the polygon's bounds, sometimes a box that cuts it or lies beyond it.
        PixelBox box = PolygonBounds(points);
        if (round % 4 == 3) {
            box = PixelBox{static_cast<int32_t>(random() % span) - 2,
                           static_cast<int32_t>(random() % span) - 2, 0, 0};
            box.Right = box.Left + static_cast<int32_t>(random() % span);
            box.Bottom = box.Top + static_cast<int32_t>(random() % span);
        }
        for (const PolygonInside kind : kinds) {
            const std::vector<std::string> fast = RowsOf(RasterisePolygon(points, kind, box), box);
            ASSERT_EQ(fast, SlowRows(points, kind, box, false)) << "round " << round;
            // The sets do not depend on how centres on the outline are decided.
            ASSERT_EQ(fast, SlowRows(points, kind, box, true)) << "round " << round;
        }
    }
}

TEST(PolygonTest, EveryCentreOnTheExactLineIsDrawn) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const PolyPoint a{static_cast<int32_t>(random() % 40) - 20,
                          static_cast<int32_t>(random() % 40) - 20};
        const PolyPoint b{static_cast<int32_t>(random() % 40) - 20,
                          static_cast<int32_t>(random() % 40) - 20};
        std::vector<PolyPoint> drawn;
        DrawLine(a, b, [&](int32_t x, int32_t y) { drawn.push_back({x, y}); });
        ASSERT_EQ(drawn.size(),
                  static_cast<std::size_t>(std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)) + 1));
        EXPECT_EQ(drawn.front().X, a.X);
        EXPECT_EQ(drawn.front().Y, a.Y);
        EXPECT_EQ(drawn.back().X, b.X);
        EXPECT_EQ(drawn.back().Y, b.Y);
        for (std::size_t i = 1; i < drawn.size(); ++i) {  // 8-connected
            EXPECT_LE(std::abs(drawn[i].X - drawn[i - 1].X), 1);
            EXPECT_LE(std::abs(drawn[i].Y - drawn[i - 1].Y), 1);
        }
        for (int32_t x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x) {
            for (int32_t y = std::min(a.Y, b.Y); y <= std::max(a.Y, b.Y); ++y) {
                const bool onExactLine =
                    int64_t{x - a.X} * (b.Y - a.Y) == int64_t{y - a.Y} * (b.X - a.X);
                if (!onExactLine)
                    continue;
                bool found = false;
                for (const PolyPoint& p : drawn)
                    found = found || (p.X == x && p.Y == y);
                EXPECT_TRUE(found) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace gelmira
