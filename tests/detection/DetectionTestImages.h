/*
 * Helpers for the detection tests: they build rasters and analysed regions, compare byte, label
 * and spot-table results exactly, and record gauge calls in the same form as the reference stages'
 * GaugeLog. RandomGel takes every random value from the caller's std::mt19937, so a test that
 * seeds the engine gets the same raster on each run. FirstDifference turns a mismatch into a
 * readable message. Pixel and Item are addressed from 1, with columns 1..Width and rows 1..Height.
 */
#pragma once

// Small generated gels for the detection tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceStages.h"
#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/SpotTable.h"

namespace gelmira::testing {

// A Progress that logs gauge positions like the reference stages do (-1 for hiding).
class GaugeLogProgress final : public Progress {
public:
    // Gauge percentages in call order, with -1 for each HideGauge. This is the same encoding the
    // reference stages push, so the two logs can be compared as vectors.
    reference::GaugeLog Log;
    std::vector<Message> Statuses;

    // Keeps every status message in arrival order.
    void SetStatus(const Message& text) override { Statuses.push_back(text); }
    void SetGauge(int percent) override { Log.push_back(percent); }
    void HideGauge() override { Log.push_back(-1); }
};

// Sets all Size() bytes from the start of Data to grey, not only the visible pixels.
inline TByteArray UniformRaster(int32_t width, int32_t height, uint8_t grey) {
    TByteArray raster;
    raster.Init(width, height);
    std::memset(raster.Data.get(), grey, static_cast<std::size_t>(raster.Size()));
    return raster;
}

// A fresh raster filled by CopyFrom. One raster can then be worked on in place while the other
// keeps the input for the reference run.
inline TByteArray Copy(const TByteArray& raster) {
    TByteArray copy;
    copy.CopyFrom(raster);
    return copy;
}

// The whole image as the analysed region.
inline TGeometry WholeImage(int32_t width, int32_t height, float pixelArea = 0.25f) {
    // Region coordinates are 0-based and inclusive, and the stages add 1. For a 40 by 30 image,
    // RegionX1 = 39 and RegionY1 = 29 become columns 1..40 and rows 1..30 in Smooth and Segment.
    // X0 and Y0 stay 0 from value-initialisation.
    TGeometry geometry{};
    geometry[PixelArea] = pixelArea;
    geometry[RegionX1] = static_cast<float>(width - 1);
    geometry[RegionY1] = static_cast<float>(height - 1);
    return geometry;
}

// Uses the same 0-based inclusive coordinates as WholeImage, for tests on part of a raster. Fields
// not set here stay 0.
inline TGeometry Region(float x0, float y0, float x1, float y1, float pixelArea = 0.25f) {
    TGeometry geometry{};
    geometry[PixelArea] = pixelArea;
    geometry[RegionX0] = x0;
    geometry[RegionY0] = y0;
    geometry[RegionX1] = x1;
    geometry[RegionY1] = y1;
    return geometry;
}

// Every visible pixel equal, the row padding ignored.
inline bool SamePixels(const TByteArray& a, const TByteArray& b) {
    if (a.Width != b.Width || a.Height != b.Height) {
        return false;
    }
    for (int32_t y = 1; y <= a.Height; ++y) {
        // Each row is compared from column 1 as Width contiguous bytes, so bytes past column Width
        // are never looked at.
        if (std::memcmp(&a.Pixel(1, y), &b.Pixel(1, y), static_cast<std::size_t>(a.Width)) != 0) {
            return false;
        }
    }
    return true;
}

inline bool SameLabels(const TWordArray& a, const TWordArray& b) {
    // Unlike SamePixels, this compares all Count() items, 2 bytes each, in one block rather than
    // row by row.
    return a.Width == b.Width && a.Height == b.Height &&
           std::memcmp(a.Data.get(), b.Data.get(), static_cast<std::size_t>(a.Count()) * 2) == 0;
}

// "(x, y): a vs b". Streamed rather than concatenated: GCC 12 warns wrongly (-Wrestrict)
// about chains of std::string additions in optimised builds.
inline std::string DifferenceText(int32_t x, int32_t y, int a, int b) {
    std::ostringstream text;
    text << '(' << x << ", " << y << "): " << a << " vs " << b;
    return text.str();
}

// The first pixel where two rasters differ, for failure messages.
inline std::string FirstDifference(const TByteArray& a, const TByteArray& b) {
    // Scans row by row, left to right, so the reported difference is the topmost, then leftmost
    // one. Only a's size bounds the loops, so b must be at least as large.
    for (int32_t y = 1; y <= a.Height; ++y) {
        for (int32_t x = 1; x <= a.Width; ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return DifferenceText(x, y, a.Pixel(x, y), b.Pixel(x, y));
            }
        }
    }
    return "none";
}

inline std::string FirstDifference(const TWordArray& a, const TWordArray& b) {
    for (int32_t y = 1; y <= a.Height; ++y) {
        for (int32_t x = 1; x <= a.Width; ++x) {
            if (a.Item(x, y) != b.Item(x, y)) {
                return DifferenceText(x, y, a.Item(x, y), b.Item(x, y));
            }
        }
    }
    return "none";
}

// ASSERT_EQ returns from this helper on the first mismatch, so only the first differing field of
// the first differing spot is reported. The caller keeps running unless it checks HasFatalFailure
// or wraps the call in ASSERT_NO_FATAL_FAILURE. Float fields are compared with ==, so the tables
// must agree exactly.
inline void ExpectSameTable(const TSpotTable& actual, const TSpotTable& expected) {
    // Entry 0 is compared as well as 1..MaxSpots.
    for (int k = 0; k <= MaxSpots; ++k) {
        ASSERT_EQ(actual.SpotX[k], expected.SpotX[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotY[k], expected.SpotY[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotFlag[k], expected.SpotFlag[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotPrint[k], expected.SpotPrint[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotCalib[k], expected.SpotCalib[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotArea[k], expected.SpotArea[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotInten[k], expected.SpotInten[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotMinOD[k], expected.SpotMinOD[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotMaxOD[k], expected.SpotMaxOD[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotPI[k], expected.SpotPI[k]) << "spot " << k;
        ASSERT_EQ(actual.SpotMW[k], expected.SpotMW[k]) << "spot " << k;
    }
}

// A gel-like raster: a light background with a gentle slope and noise, dark elliptic
// spots of varying depth (some overlapping, some touching the border), and now and then
// a dark line, so that the stages meet merges, ties, removals and borders.
inline TByteArray RandomGel(std::mt19937& random, int32_t width, int32_t height) {
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    TByteArray raster;
    raster.Init(width, height);
    // Background grey is 150..240 and noise amplitude is 0..12 per pixel. The slopes -2..2 are
    // applied per 8 pixels with integer division, so slopeX 2 at x = 20 adds 5.
    const int background = uniform(150, 240);
    const int noise = uniform(0, 12);
    const int slopeX = uniform(-2, 2), slopeY = uniform(-2, 2);
    // Darkness to subtract, added up per pixel so overlapping spots and the line deepen each
    // other.
    std::vector<int> od(static_cast<std::size_t>(width) * height, 0);
    // Draws up to 2 + area/60 spots, for example 0..22 on a 40 by 30 raster.
    const int spots = uniform(0, 2 + width * height / 60);
    for (int s = 0; s < spots; ++s) {
        // Centres may lie on the border; the loops below clip each ellipse to the raster.
        const int cx = uniform(1, width), cy = uniform(1, height);
        const int rx = uniform(0, 6), ry = uniform(0, 6);
        const int depth = uniform(5, 200);
        for (int y = Max(1, cy - ry); y <= Min(height, cy + ry); ++y) {
            for (int x = Max(1, cx - rx); x <= Min(width, cx + rx); ++x) {
                // A zero radius makes that axis contribute 0. So rx = 0 gives a vertical segment
                // 2ry+1 long, and rx = ry = 0 gives a single pixel.
                const double dx = rx > 0 ? double(x - cx) / rx : 0,
                             dy = ry > 0 ? double(y - cy) / ry : 0;
                const double r2 = dx * dx + dy * dy;
                // Depth falls from full at the centre to 30% at the rim: depth 100 at r2 = 0.5
                // adds 65.
                if (r2 <= 1.0) {
                    od[static_cast<std::size_t>(y - 1) * width + (x - 1)] +=
                        static_cast<int>(depth * (1.0 - 0.7 * r2));
                }
            }
        }
    }
    // One chance in four of a full-length dark row or column at a random position.
    if (uniform(0, 3) == 0) {
        const bool vertical = uniform(0, 1) == 0;
        const int at = uniform(1, vertical ? width : height);
        const int depth = uniform(10, 120);
        for (int i = 1; i <= (vertical ? height : width); ++i) {
            od[static_cast<std::size_t>((vertical ? i : at) - 1) * width +
               ((vertical ? at : i) - 1)] += depth;
        }
    }
    // The per-pixel noise draws come after all spot and line draws, row by row. Reordering any
    // draw changes every image produced from a given seed.
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            const int value = background + slopeX * x / 8 + slopeY * y / 8 +
                              uniform(-noise, noise) -
                              od[static_cast<std::size_t>(y - 1) * width + (x - 1)];
            // Clamped to 0..255, so deep overlaps saturate at 0 and bright slopes at 255.
            raster.Pixel(x, y) = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
        }
    }
    return raster;
}

}  // namespace gelmira::testing
