/*
 * Tests Seg_kor, which turns a label map plus a grey image into spot-table entries. Each test
 * builds a Gel, labels some pixels with a spot number and a grey value, runs the stage and checks
 * the table, FoundSpots and the gauge reports. Gel's region covers the whole image unless a test
 * narrows or damages it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Rounding.h"
#include "detection/SegKor.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// A white image with its whole area as the analysed region and a pixel area of 0.25 mm².
struct Gel {
    TByteArray image;
    TWordArray labels;
    // Value-initialised, so the region origin and every parameter not set below start at zero.
    TQuantParams params{};
    TGeometry geometry{};
    TSpotTable spots;

    Gel(int32_t width, int32_t height) {
        image.Init(width, height);
        labels.Init(width, height);
        for (std::ptrdiff_t i = 0; i < image.Size(); ++i) {
            image.Data[i] = 255;
        }
        // With a pixel area of 0.25, a spot of n pixels gets an area of n * 0.25.
        geometry[PixelArea] = 0.25f;
        // Region corners are 0-based, so width - 1 and height - 1 cover the whole image.
        geometry[RegionX1] = static_cast<float>(width - 1);
        geometry[RegionY1] = static_cast<float>(height - 1);
    }
    // Sets the label and the grey value of the same pixel, so a spot's intensity comes from its
    // own pixels.
    void Label(int32_t x, int32_t y, int16_t spot, uint8_t grey) {
        labels.Item(x, y) = static_cast<uint16_t>(spot);
        image.Pixel(x, y) = grey;
    }
    void Run(Progress& progress) {
        Seg_kor(image, labels, params, progress, spots, geometry);
    }
    void Run() {
        NoProgress progress;
        Run(progress);
    }
};

TEST(Seg_kor, EmptyLabelMapClearsTheTableButKeepsPiAndMw) {
    Gel gel(30, 30);
    // Stale values in slot 3 and a stale FoundSpots make the clearing observable.
    gel.spots.SpotX[3] = 10;
    gel.spots.SpotPrint[3] = 1;
    gel.spots.SpotCalib[3] = 1;
    gel.spots.SpotInten[3] = 5.0f;
    gel.spots.SpotPI[3] = 6.5f;
    gel.spots.SpotMW[3] = 45.0f;
    gel.params[FoundSpots] = 9;
    gel.Run();
    EXPECT_EQ(gel.params[FoundSpots], 0);
    EXPECT_EQ(gel.spots.SpotX[3], 0);
    EXPECT_EQ(gel.spots.SpotPrint[3], 0);
    EXPECT_EQ(gel.spots.SpotCalib[3], 0);
    EXPECT_EQ(gel.spots.SpotInten[3], 0.0f);
    EXPECT_EQ(gel.spots.SpotPI[3], 6.5f);
    EXPECT_EQ(gel.spots.SpotMW[3], 45.0f);
}

TEST(Seg_kor, SinglePixelSpot) {
    Gel gel(30, 30);
    gel.Label(12, 17, 4, 100);
    gel.Run();
    // Grey 100 gives 155 * 0.01171875 + 0.05 = 1.86640625. With one pixel, the intensity, minimum
    // and maximum are all this value.
    const float od = (255 - 100) * 0.01171875f + 0.05f;
    EXPECT_EQ(gel.params[FoundSpots], 1);
    EXPECT_EQ(gel.spots.SpotX[4], 12);
    EXPECT_EQ(gel.spots.SpotY[4], 17);
    EXPECT_EQ(gel.spots.SpotArea[4], 0.25f);
    EXPECT_EQ(gel.spots.SpotInten[4], od);
    EXPECT_EQ(gel.spots.SpotMinOD[4], od);
    EXPECT_EQ(gel.spots.SpotMaxOD[4], od);
    EXPECT_EQ(gel.spots.SpotFlag[4], 0);
}

TEST(Seg_kor, LShapeGetsTheCentreOfItsBoundingBox) {
    Gel gel(50, 50);
    for (int32_t x = 10; x <= 20; ++x) {
        gel.Label(x, 30, 1, 200);
        gel.Label(x, 31, 1, 200);
    }
    for (int32_t y = 32; y <= 40; ++y) {
        gel.Label(10, y, 1, 0);  // black: the spot is saturated
    }
    gel.Run();
    // Columns 10..20 centre on 15 and rows 30..40 on 35, although no pixel of the L lies there.
    EXPECT_EQ(gel.spots.SpotX[1], 15);
    EXPECT_EQ(gel.spots.SpotY[1], 35);
    EXPECT_EQ(gel.spots.SpotFlag[1], 1);
    // 22 pixels in the two rows plus 9 in the arm make 31.
    EXPECT_EQ(gel.spots.SpotArea[1], 31 * 0.25f);
    EXPECT_EQ(gel.spots.SpotMinOD[1], OpticalDensity(200));
    EXPECT_EQ(gel.spots.SpotMaxOD[1], OpticalDensity(0));
}

TEST(Seg_kor, OnlyTheRegionLessFourPixelsIsScanned) {
    Gel gel(40, 40);
    gel.geometry[RegionX0] = 10;
    gel.geometry[RegionY0] = 10;
    gel.geometry[RegionX1] = 29;
    gel.geometry[RegionY1] = 29;
    // 1-based columns 15..26 lie inside; 14 and 27 do not.
    gel.Label(14, 20, 1, 100);
    gel.Label(15, 20, 2, 100);
    // Pixel (26, 26) is the inside corner, so it counts. Row 27, below, is outside and so is spot
    // 5.
    gel.Label(26, 26, 3, 100);
    gel.Label(27, 20, 4, 100);
    gel.Label(20, 27, 5, 100);
    gel.labels.Item(20, 20) = 65534;  // a removed spot is background
    gel.Run();
    EXPECT_EQ(gel.spots.SpotX[1], 0);
    EXPECT_EQ(gel.spots.SpotX[2], 15);
    EXPECT_EQ(gel.spots.SpotX[3], 26);
    EXPECT_EQ(gel.spots.SpotX[4], 0);
    EXPECT_EQ(gel.spots.SpotX[5], 0);
    EXPECT_EQ(gel.params[FoundSpots], 2);
}

// The intensity is summed in single precision column by column, top to bottom; a reordered
// sum would differ in the last bits.
TEST(Seg_kor, IntensityIsSummedInColumnOrder) {
    Gel gel(200, 150);
    float expected = 0.0f;
    for (int32_t x = 6; x <= 190; ++x) {
        for (int32_t y = 6; y <= 140; ++y) {
            // Greys vary over the whole spot, so the last bits of the float sum depend on the
            // order of addition.
            const auto grey = static_cast<uint8_t>((x * 37 + y * 11) % 256);
            gel.Label(x, y, 1500, grey);
            expected += OpticalDensity(grey);
        }
    }
    gel.Run();
    EXPECT_EQ(gel.spots.SpotInten[1500], expected);
    // Columns 6..190 centre on 98 and rows 6..140 on 73.
    EXPECT_EQ(gel.spots.SpotX[1500], 98);
    EXPECT_EQ(gel.spots.SpotY[1500], 73);
}

TEST(Seg_kor, GaugeEvery64ColumnsThenHidden) {
    Gel gel(300, 20);
    testing::RecordingProgress progress;
    gel.Run(progress);
    // xs = 5, xe = 296: columns 63, 127, 191, 255 report.
    EXPECT_EQ(progress.Gauges,
              (std::vector<int>{0, Round(58 * 100.0 / 291), Round(122 * 100.0 / 291),
                                Round(186 * 100.0 / 291), Round(250 * 100.0 / 291)}));
    EXPECT_EQ(progress.Hides, 1);
}

TEST(Seg_kor, RegionBeyondTheImageIsCutAtItsBorder) {
    Gel gel(20, 20);
    // The region is clipped at the image border. Pixels on the image edge, column 1 and the corner
    // (20, 20), are still expected to be counted.
    gel.geometry[RegionX1] = 5000;
    gel.geometry[RegionY1] = 5000;
    gel.geometry[RegionX0] = -100;
    gel.Label(20, 20, 2, 50);
    gel.Label(1, 10, 3, 50);
    gel.labels.Item(10, 10) = 4000;  // beyond the table: passed over
    gel.Run();
    EXPECT_EQ(gel.spots.SpotX[2], 20);
    EXPECT_EQ(gel.spots.SpotX[3], 1);
}

TEST(Seg_kor, DamagedRegionValuesScanNothing) {
    Gel gel(20, 20);
    gel.Label(10, 10, 2, 50);
    // A NaN corner and an infinite origin must yield an empty scan rather than a crash or stray
    // entries.
    gel.geometry[RegionX1] = std::numeric_limits<float>::quiet_NaN();
    gel.geometry[RegionY0] = std::numeric_limits<float>::infinity();
    gel.Run();
    EXPECT_EQ(gel.spots.SpotX[2], 0);
    EXPECT_EQ(gel.params[FoundSpots], 0);
}

}  // namespace
}  // namespace gelmira
