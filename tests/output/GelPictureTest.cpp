// The gel picture painted on a plain image: the raster through the grey map, the outlines
// on top in red or in the colour of a match status, only inside the painted rectangle, and
// at a zoom.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <iterator>

#include "output/GelPicture.h"

namespace gelmira {
namespace {

// Top row first: '.' background, a digit a spot.
const char* const Spots[] = {
    "........",  //
    "..11....",  //
    "..11....",  //
    "......2.",  //
    "........",  //
    "........",  //
};
// These must match the length and count of the Spots strings, since SetUp reads Spots[y][x] over
// this range.
constexpr int Width = 8;
constexpr int Height = 6;

// SetUp fills the raster with Grey's gradient and the label map from Spots: 0 for '.', the digit's
// value otherwise; both are addressed from 0.
class SmallGel : public ::testing::Test {
protected:
    void SetUp() override {
        raster.Init(Width, Height);
        labels.Init(Width, Height);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                raster.Pixel0(x, y) = Grey(x, y);
                const char c = Spots[y][x];
                labels.Item0(x, y) = c == '.' ? 0 : static_cast<uint16_t>(c - '0');
            }
        }
    }

    // The values stay distinct and within a byte: the largest, at (7, 5), is 20 + 210 + 15 = 245.
    static uint8_t Grey(int x, int y) { return static_cast<uint8_t>(20 + 30 * x + 3 * y); }

    // A white surface of the zoomed size with `rect` painted on it.
    QImage Painted(const OutlineSource& outlines, int32_t contrast, int32_t brightness,
                   const PixelBox& rect, double zoom) const {
        // The surface is the gel size times the zoom, truncated: 8 x 6 at 1.0, 16 x 12 at 2.0, 4 x
        // 3 at 0.5. The white fill makes unpainted pixels recognisable.
        QImage surface(static_cast<int>(Width * zoom), static_cast<int>(Height * zoom),
                       QImage::Format_RGB32);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        NoProgress progress;
        PaintGel(painter, raster, outlines, contrast, brightness, rect, zoom, progress);
        return surface;
    }

    // An outline pixel is a background pixel off the border with a spot pixel among its four
    // neighbours. For example, (1, 1) touches spot 1 at (2, 1), and (5, 3) touches spot 2 at (6,
    // 3).
    static bool IsOutline(int x, int y) {
        if (Spots[y][x] != '.' || x == 0 || y == 0 || x == Width - 1 || y == Height - 1) {
            return false;
        }
        return Spots[y - 1][x] != '.' || Spots[y + 1][x] != '.' || Spots[y][x - 1] != '.' ||
               Spots[y][x + 1] != '.';
    }

    TByteArray raster;
    TWordArray labels;
};

TEST_F(SmallGel, RasterThroughTheGreyMapWithRedOutlines) {
    const struct {
        int32_t Contrast, Brightness;
    } cases[] = {{128, 128}, {158, 128}, {128, 158}, {-22, 128}, {38, 98}};
    for (const auto& c : cases) {
        const QImage surface =
            Painted({&labels, {}}, c.Contrast, c.Brightness, {0, 0, Width - 1, Height - 1}, 1.0);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                // Expected greys come from the same GreyMap, so the test checks that painting
                // applies it and that red outlines replace it.
                const int grey = GreyMap(Grey(x, y), c.Contrast, c.Brightness);
                const QRgb expected = IsOutline(x, y) ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
                ASSERT_EQ(surface.pixel(x, y), expected)
                    << x << "," << y << " contrast " << c.Contrast << " brightness "
                    << c.Brightness;
            }
        }
    }
}

TEST_F(SmallGel, WithoutLabelsOnlyTheGreyPicture) {
    // With no label map, (1, 1), an outline pixel elsewhere, shows its grey of 53; at contrast and
    // brightness 128 the map leaves the value unchanged.
    const QImage surface = Painted({}, 128, 128, {0, 0, Width - 1, Height - 1}, 1.0);
    EXPECT_EQ(surface.pixel(1, 1), qRgb(Grey(1, 1), Grey(1, 1), Grey(1, 1)));
}

TEST_F(SmallGel, OutlinesInTheColourOfTheMatchStatus) {
    // Spot 1 paired (green), spot 2 a landmark (blue).
    const OutlineSource outlines{&labels, [](int32_t spot) { return spot == 1 ? 4 : 3; }};
    const QImage surface = Painted(outlines, 128, 128, {0, 0, Width - 1, Height - 1}, 1.0);
    EXPECT_EQ(surface.pixel(1, 1), qRgb(0, 128, 0));
    EXPECT_EQ(surface.pixel(4, 2), qRgb(0, 128, 0));
    EXPECT_EQ(surface.pixel(6, 2), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(5, 3), qRgb(0, 0, 255));
}

TEST_F(SmallGel, OnlyTheRectangleIsPainted) {
    // The rectangle's corners are inclusive, covering x 1 to 3 and y 1 to 2.
    const QImage surface = Painted({&labels, {}}, 128, 128, {1, 1, 3, 2}, 1.0);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            if (!inside) {
                ASSERT_EQ(surface.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
    // Inside the rectangle, (1, 1) is still red because outlines are found from the whole label
    // map; (2, 2) is inside spot 1 and stays grey.
    EXPECT_EQ(surface.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(2, 2), qRgb(Grey(2, 2), Grey(2, 2), Grey(2, 2)));
}

TEST_F(SmallGel, EnlargedPixelsAreSquaresReducedOnesAveraged) {
    const QImage plain = Painted({&labels, {}}, 128, 128, {0, 0, Width - 1, Height - 1}, 1.0);
    const QImage doubled = Painted({&labels, {}}, 128, 128, {0, 0, Width - 1, Height - 1}, 2.0);
    for (int y = 0; y < 2 * Height; ++y) {
        for (int x = 0; x < 2 * Width; ++x) {
            // At zoom 2 each gel pixel becomes a 2 x 2 square, so surface pixel (x, y) equals
            // plain pixel (x / 2, y / 2).
            ASSERT_EQ(doubled.pixel(x, y), plain.pixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    // At 50 % a block of two by two pixels of one grey stays that grey.
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The raster now consists of 2 x 2 blocks of one grey each; the largest is 40 * 3 + 10
            // * 2 = 140.
            raster.Pixel0(x, y) = static_cast<uint8_t>(40 * (x / 2) + 10 * (y / 2));
        }
    }
    const QImage halved = Painted({}, 128, 128, {0, 0, Width - 1, Height - 1}, 0.5);
    for (int y = 0; y < Height / 2; ++y) {
        for (int x = 0; x < Width / 2; ++x) {
            // Halved pixel (x, y) covers block (2x, 2y), so for example (1, 2) should be 40 + 20 =
            // 60.
            const int grey = 40 * x + 10 * y;
            ASSERT_EQ(halved.pixel(x, y), qRgb(grey, grey, grey)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace gelmira
