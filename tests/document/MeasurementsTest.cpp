#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "document/GelDocument.h"
#include "document/Measurements.h"

namespace gelmira {
namespace {

// A gel of the given size without spots; the tests paint spots into its label map.
void MakeGel(GelDocument& doc, int32_t width, int32_t height) {
    doc.ImageData.Init(width, height);
    doc.Labels.Init(width, height);
    doc.Spots.Clear();
    doc.SpotCount = 0;
}

void Reference(GelDocument& doc, int spot, int32_t x, int32_t y) {
    doc.Spots.SpotX[spot] = static_cast<int16_t>(x);
    doc.Spots.SpotY[spot] = static_cast<int16_t>(y);
    doc.SpotCount = std::max(doc.SpotCount, spot);
}

// The quality exactly as described, pixel by pixel in every round, for comparison.
float SlowGuete(const GelDocument& doc, int spot) {
    const PixelBox box = doc.Bereich(spot);
    // Bereich's own terms: 1-based, bottom the smaller row number.
    const struct {
        int32_t Left, Top, Right, Bottom;
    } rect{box.Left1(), box.Bottom1(), box.Right1(), box.Top1()};
    const auto isSpot = [&](int32_t x, int32_t y) {
        return static_cast<int16_t>(doc.Labels.Item(x, y)) == spot;
    };
    const auto inside = [&](int32_t x, int32_t y) {
        return x >= 1 && x <= doc.ImgWidth() && y >= 1 && y <= doc.ImgHeight();
    };
    int n = 0;
    for (int32_t y = rect.Bottom; y <= rect.Top; ++y) {
        for (int32_t x = rect.Left; x <= rect.Right; ++x) {
            n += inside(x, y) && isSpot(x, y) ? 1 : 0;
        }
    }
    if (n == 0) {
        return 0.0f;
    }
    const int32_t cx = (rect.Left + rect.Right) / 2;
    const int32_t cy = (rect.Bottom + rect.Top) / 2;
    const int32_t r0 = std::max({std::abs(cx - rect.Left), std::abs(cy - rect.Bottom),
                                 std::abs(cx - rect.Right), std::abs(cy - rect.Top)});
    float lo = 0.0f;
    float hi = static_cast<float>(r0);
    int outside = 0;
    int holes = 0;
    do {
        const float r = (lo + hi) / 2;
        outside = holes = 0;
        for (int32_t y = cy - r0; y <= cy + r0; ++y) {
            for (int32_t x = cx - r0; x <= cx + r0; ++x) {
                if (!inside(x, y)) {
                    continue;
                }
                const double d = std::sqrt(double(x - cx) * (x - cx) + double(y - cy) * (y - cy));
                if (isSpot(x, y) && d > r) {
                    ++outside;
                } else if (!isSpot(x, y) && d <= r) {
                    ++holes;
                }
            }
        }
        if (outside > holes) {
            lo = r;
        } else {
            hi = r;
        }
    } while (std::fabs(hi - lo) >= 0.1);
    const float q = static_cast<float>(11.0 - 12.0 * (outside + holes) / n);
    return std::clamp(q, 0.0f, 10.0f);
}

TEST(Guete, ShapesOnBothBereichBranches) {
    struct Case {
        const char* Name;
        bool (*Shape)(int32_t x, int32_t y);
        int32_t RefX, RefY;
        float Quality;
    };
    const Case cases[] = {
        // 317 pixels, a perfect disc.
        {"Disc",
         [](int32_t x, int32_t y) { return (x - 30) * (x - 30) + (y - 30) * (y - 30) <= 100; }, 30,
         30, 10.0f},
        // Columns and rows 20..39. From its centre Bereich grows a rectangle one pixel larger
        // on every side: 45 pixels outside the fitted disc, 18 holes.
        {"SquareGrown", [](int32_t x, int32_t y) { return x >= 20 && x < 40 && y >= 20 && y < 40; },
         29, 29, 9.11f},
        // No probe near the reference point hits it: the full scan, 95 misfits.
        {"SquareScanned",
         [](int32_t x, int32_t y) { return x >= 20 && x < 40 && y >= 20 && y < 40; }, 70, 55,
         8.15f},
        {"Line", [](int32_t x, int32_t y) { return y == 30 && x >= 10 && x < 30; }, 19, 30, 0.0f},
        {"NoPixels", [](int32_t, int32_t) { return false; }, 40, 40, 0.0f},
        {"OnePixelInTheCorner", [](int32_t x, int32_t y) { return x == 80 && y == 60; }, 80, 60,
         10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GelDocument doc;
        MakeGel(doc, 80, 60);
        for (int32_t y = 1; y <= 60; ++y) {
            for (int32_t x = 1; x <= 80; ++x) {
                doc.Labels.Item(x, y) = c.Shape(x, y) ? 7 : 0;
            }
        }
        Reference(doc, 7, c.RefX, c.RefY);
        EXPECT_FLOAT_EQ(Guete(doc, 7), c.Quality);
        EXPECT_EQ(Guete(doc, 7), SlowGuete(doc, 7));
    }
}

TEST(Guete, UnusedNumbersGiveZero) {
    GelDocument doc;
    MakeGel(doc, 10, 10);
    EXPECT_EQ(Guete(doc, 0), 0.0f);
    EXPECT_EQ(Guete(doc, 3), 0.0f);  // SpotX 0: Bereich gives nothing
    EXPECT_EQ(Guete(doc, 1501), 0.0f);
    EXPECT_EQ(Guete(doc, -4), 0.0f);
}

// Random blobs, neighbours and borders: the counting per row must give exactly what the
// pixel-by-pixel bisection gives.
TEST(Guete, AgreesWithThePixelByPixelBisection) {
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const int32_t width = 5 + static_cast<int32_t>(random() % 40);
        const int32_t height = 5 + static_cast<int32_t>(random() % 40);
        GelDocument doc;
        MakeGel(doc, width, height);
        // A random walk of spot 1, with a little of spot 2 and removed pixels about.
        int32_t x = 1 + static_cast<int32_t>(random() % width);
        int32_t y = 1 + static_cast<int32_t>(random() % height);
        const int steps = 1 + static_cast<int>(random() % 150);
        for (int step = 0; step < steps; ++step) {
            doc.Labels.Item(x, y) = 1;
            x = std::clamp<int32_t>(x + static_cast<int32_t>(random() % 3) - 1, 1, width);
            y = std::clamp<int32_t>(y + static_cast<int32_t>(random() % 3) - 1, 1, height);
        }
        for (int other = 0; other < 10; ++other) {
            doc.Labels.Item(1 + static_cast<int32_t>(random() % width),
                            1 + static_cast<int32_t>(random() % height)) =
                other % 2 == 0 ? 2 : 0xFFFE;
        }
        Reference(doc, 1, 1 + static_cast<int32_t>(random() % width),
                  1 + static_cast<int32_t>(random() % height));
        const float quality = Guete(doc, 1);
        EXPECT_EQ(quality, SlowGuete(doc, 1));
        EXPECT_TRUE(quality >= 0.0f && quality <= 10.0f);
    }
}

struct Marker {
    int Spot;
    int32_t Position;
    float Value;
};

struct EstimateCase {
    const char* Name;
    std::vector<Marker> Markers;
    int Spot;  // the spot asked about; placed at `Position` unless it is a marker itself
    int32_t Position;
    float Expected;
};

class Estimate : public ::testing::TestWithParam<EstimateCase> {};

// The same cases along x for the pI and along y for the molecular weight.
TEST_P(Estimate, InterpolatesBetweenMarkers) {
    const EstimateCase& c = GetParam();
    for (const bool alongY : {false, true}) {
        SCOPED_TRACE(alongY ? "MG" : "PI");
        GelDocument doc;
        const auto place = [&](int spot, int32_t position) {
            // The other coordinate is arbitrary, but the spot must exist (SpotX > 0).
            Reference(doc, spot, alongY ? 5 + spot : position, alongY ? position : 5 + spot);
        };
        for (const Marker& marker : c.Markers) {
            place(marker.Spot, marker.Position);
            (alongY ? doc.Spots.SpotMW : doc.Spots.SpotPI)[marker.Spot] = marker.Value;
        }
        if (c.Spot > 0 && std::none_of(c.Markers.begin(), c.Markers.end(),
                                       [&](const Marker& m) { return m.Spot == c.Spot; })) {
            place(c.Spot, c.Position);
        }
        // Entries that are no markers: a deleted spot and one beyond SpotCount.
        doc.Spots.SpotX[40] = -1;
        doc.Spots.SpotY[40] = 1;
        doc.SpotCount = std::max(doc.SpotCount, 40);
        doc.Spots.SpotPI[40] = doc.Spots.SpotMW[40] = 99.0f;
        doc.Spots.SpotX[41] = doc.Spots.SpotY[41] = static_cast<int16_t>(c.Position);
        doc.Spots.SpotPI[41] = doc.Spots.SpotMW[41] = 99.0f;

        const float estimate = alongY ? MG(doc, c.Spot) : PI(doc, c.Spot);
        EXPECT_EQ(estimate, c.Expected);
        const MarkerScale scale(doc);
        EXPECT_EQ(alongY ? scale.MG(c.Spot) : scale.PI(c.Spot), c.Expected);
    }
}

const EstimateCase EstimateCases[] = {
    {"BetweenTwoMarkers", {{1, 100, 4.0f}, {2, 200, 7.0f}}, 3, 150, 5.5f},
    {"BeyondTheMarkers", {{1, 100, 4.0f}, {2, 200, 7.0f}}, 3, 250, 8.5f},
    {"BeforeTheMarkers", {{1, 100, 4.0f}, {2, 200, 7.0f}}, 3, 50, 2.5f},
    {"MarkerBetweenOthersKeepsItsValue",
     {{1, 100, 4.0f}, {2, 200, 7.0f}, {3, 300, 8.0f}},
     2,
     200,
     7.0f},
    {"NearestOnEachSide",
     {{1, 50, 1.0f}, {2, 100, 4.0f}, {3, 200, 7.0f}, {4, 260, 9.0f}},
     5,
     150,
     5.5f},
    {"OneMarker", {{4, 100, 6.25f}}, 2, 900, 6.25f},
    {"NoMarker", {}, 2, 900, 0.0f},
    {"SpotZero", {{1, 100, 4.0f}}, 0, 0, 0.0f},
    // Both on one side at the same distance: the lower spot number counts as the nearer.
    {"TiesGoToTheLowerNumber", {{2, 100, 4.0f}, {4, 100, 6.0f}, {6, 120, 5.0f}}, 8, 150, 6.5f},
    // Two markers at one position give no slope: the nearer one (first on a tie) stands.
    {"MarkersAtOnePosition", {{2, 100, 4.0f}, {3, 100, 6.0f}}, 5, 150, 4.0f},
    // Markers farther than 10000 pixels are never found.
    {"TooFarAway", {{1, 11000, 4.0f}, {2, 12000, 7.0f}}, 3, 5, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Cases, Estimate, ::testing::ValuesIn(EstimateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace gelmira
