/*
 * Checks GelDocument's spot detection on synthetic gels. Quantisieren segments the image into the
 * label map and sets the spot count, the quantification parameters and the region; when it
 * refuses, it leaves everything as it was. Quantify runs it for the command and adds the reference
 * pixels and a warning. MakeGel draws the image and sizes the label map to match, and each test
 * then reads the document's fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// A light gel with four dark discs, analysed over its whole area.
void MakeGel(GelDocument& doc, int32_t width, int32_t height) {
    doc.ImageData.Init(width, height);
    doc.Labels.Init(width, height);
    std::fill_n(doc.ImageData.Data.get(), doc.ImageData.Size(), uint8_t{230});
    // Each disc has radius 6 and darkens from 60 at its centre to 180 at its rim, against a
    // background of 230. The loops use the 1-based Pixel coordinates.
    const int centres[4][2] = {{20, 20}, {50, 22}, {25, 50}, {55, 55}};
    for (const auto& c : centres) {
        for (int32_t y = 1; y <= height; ++y) {
            for (int32_t x = 1; x <= width; ++x) {
                const double r = std::hypot(x - c[0], y - c[1]);
                if (r <= 6) {
                    doc.ImageData.Pixel(x, y) = static_cast<uint8_t>(60 + 20 * r);
                }
            }
        }
    }
    doc.Geometry[PixelArea] = 0.5f;
}

TEST(Quantisieren, FindsTheSpotsAndSetsCountsParametersAndCentres) {
    GelDocument doc;
    MakeGel(doc, 80, 70);
    // A molecular weight from an earlier analysis, which the detection must clear to 0.
    doc.Spots.SpotMW[2] = 45.0f;  // an entry of an earlier analysis
    doc.Modified = false;
    testing::RecordingProgress progress;
    EXPECT_EQ(doc.Quantisieren({12, 12, false}, progress), DetectionResult::Completed);

    EXPECT_EQ(doc.ExistingSpots(), 4);
    EXPECT_EQ(doc.QuantParams[FoundSpots], 4);
    EXPECT_EQ(doc.QuantParams[SeparationParam], 12);
    EXPECT_EQ(doc.QuantParams[RegionSet], 1);
    // RegionX1 becomes 79, the width minus one, since the whole area is analysed.
    EXPECT_EQ(doc.Geometry[RegionX1], 79.0f);
    EXPECT_TRUE(doc.SpotsValid);
    EXPECT_TRUE(doc.Modified);
    int16_t largest = 0;
    for (std::ptrdiff_t i = 0; i < doc.Labels.Count(); ++i) {
        // Labels are read as signed 16-bit values, so a removed-spot label such as 65534 counts as
        // -2 and cannot be the largest.
        largest = std::max(largest, static_cast<int16_t>(doc.Labels.Data[i]));
    }
    EXPECT_EQ(doc.SpotCount, largest);
    EXPECT_EQ(doc.Spots.SpotMW[2], 0.0f);
    EXPECT_TRUE(progress.Statuses.back().Empty());

    // The reference pixels become the centres of the discs' bounding boxes.
    doc.SetReferencePixels();
    std::vector<std::pair<int, int>> centres;
    for (int spot = 1; spot <= doc.SpotCount; ++spot) {
        // An x of 0 marks a table entry without a spot. The centres are sorted because the test
        // does not rely on which number each disc gets.
        if (doc.Spots.SpotX[spot] > 0) {
            centres.emplace_back(doc.Spots.SpotX[spot], doc.Spots.SpotY[spot]);
        }
    }
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(centres, (std::vector<std::pair<int, int>>{{20, 20}, {25, 50}, {50, 22}, {55, 55}}));
}

TEST(Quantisieren, RefusedImageLeavesTheDocumentAsItWas) {
    GelDocument doc;
    MakeGel(doc, 8, 40);  // narrower than the 9 pixels the segmentation needs
    doc.Labels.Item(3, 3) = 1;
    doc.Spots.SpotX[1] = 3;
    doc.Spots.SpotMW[1] = 20.0f;
    doc.SpotCount = 1;
    doc.Modified = false;
    testing::RecordingProgress progress;
    // The refusal leaves Modified false and RegionSet 0, so nothing marks the document as
    // analysed.
    EXPECT_EQ(doc.Quantisieren({12, 12, false}, progress), DetectionResult::RegionTooSmall);
    EXPECT_EQ(doc.Labels.Item(3, 3), 1);
    EXPECT_EQ(doc.Spots.SpotX[1], 3);
    EXPECT_EQ(doc.Spots.SpotMW[1], 20.0f);
    EXPECT_EQ(doc.SpotCount, 1);
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(doc.QuantParams[RegionSet], 0);
}

// The command's operation: the reference pixels follow every detection that changed the
// analysis, and the warning says why a detection was refused or cut short.
TEST(Quantify, SetsReferencePixelsUnlessRefusedAndNamesTheWarning) {
    struct Case {
        const char* name;
        int32_t width, height;
        bool manySpots;  // far more 2 x 2 spots than numbers
        DetectionResult result;
        bool changed;
        std::vector<std::string> warning;
    };
    // The third case draws 2 x 2 dots every 10 pixels from 8 to 488 on both axes: 49 x 49 = 2401
    // dots, well above the 1500 labels a segmentation file accepts.
    const Case cases[] = {
        {"four discs", 80, 70, false, DetectionResult::Completed, true, {}},
        {"too narrow",
         8,
         40,
         false,
         DetectionResult::RegionTooSmall,
         false,
         {"BildZuKleinFürAnalyse"}},
        {"spot numbers run out",
         500,
         500,
         true,
         DetectionResult::SpotNumbersExhausted,
         true,
         {"ZuVieleSpots"}},
    };
    for (const Case& c : cases) {
        GelDocument doc;
        MakeGel(doc, c.width, c.height);
        if (c.manySpots) {
            for (int32_t y = 8; y <= c.height - 8; y += 10) {
                for (int32_t x = 8; x <= c.width - 8; x += 10) {
                    doc.ImageData.Pixel(x, y) = doc.ImageData.Pixel(x + 1, y) = 120;
                    doc.ImageData.Pixel(x, y + 1) = doc.ImageData.Pixel(x + 1, y + 1) = 120;
                }
            }
        }
        // A reference pixel set beforehand; it must survive a refused detection.
        doc.Spots.SpotX[1] = 3;
        doc.Spots.SpotY[1] = 4;
        testing::RecordingProgress progress;
        const GelDocument::Quantification quantification =
            doc.Quantify({12, c.manySpots ? int16_t{2} : int16_t{12}, false}, progress);
        EXPECT_EQ(quantification.Result, c.result) << c.name;
        EXPECT_EQ(quantification.Changed, c.changed) << c.name;
        EXPECT_EQ(quantification.Warning.Keys(), c.warning) << c.name;
        if (!c.changed) {
            EXPECT_EQ(doc.Spots.SpotX[1], 3) << c.name;
            EXPECT_EQ(doc.Spots.SpotY[1], 4) << c.name;
            continue;
        }
        // Every spot's reference pixel is where SetReferencePixels puts it.
        TSpotTable quantified = doc.Spots;
        doc.SetReferencePixels();
        EXPECT_EQ(quantified.SpotX, doc.Spots.SpotX) << c.name;
        EXPECT_EQ(quantified.SpotY, doc.Spots.SpotY) << c.name;
        EXPECT_GT(doc.ExistingSpots(), 0) << c.name;
    }
}

}  // namespace
}  // namespace gelmira
