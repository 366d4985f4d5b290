#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// A light gel with four dark discs, analysed over its whole area.
void MakeGel(GelDocument& doc, int32_t width, int32_t height) {
    doc.ImgWidth = static_cast<uint16_t>(width);
    doc.ImgHeight = static_cast<uint16_t>(height);
    doc.ImageData.Init(width, height);
    doc.Labels.Init(width, height);
    std::fill_n(doc.ImageData.Data.get(), doc.ImageData.Size(), uint8_t{230});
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
    doc.Spots.SpotMW[2] = 45.0f;  // an entry of an earlier analysis
    doc.Modified = false;
    testing::RecordingProgress progress;
    EXPECT_EQ(doc.Quantisieren({12, 12, false}, progress), DetectionResult::Completed);

    EXPECT_EQ(doc.ExistingSpots(), 4);
    EXPECT_EQ(doc.QuantParams[FoundSpots], 4);
    EXPECT_EQ(doc.QuantParams[SeparationParam], 12);
    EXPECT_EQ(doc.QuantParams[RegionSet], 1);
    EXPECT_EQ(doc.Geometry[RegionX1], 79.0f);
    EXPECT_TRUE(doc.SpotsValid);
    EXPECT_TRUE(doc.Modified);
    int16_t largest = 0;
    for (std::ptrdiff_t i = 0; i < doc.Labels.Count(); ++i) {
        largest = std::max(largest, static_cast<int16_t>(doc.Labels.Data[i]));
    }
    EXPECT_EQ(doc.SpotCount, largest);
    EXPECT_EQ(doc.Spots.SpotMW[2], 0.0f);
    EXPECT_TRUE(progress.Statuses.back().Empty());

    // The reference pixels become the centres of the discs' bounding boxes.
    doc.SetReferencePixels();
    std::vector<std::pair<int, int>> centres;
    for (int spot = 1; spot <= doc.SpotCount; ++spot) {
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
    EXPECT_EQ(doc.Quantisieren({12, 12, false}, progress), DetectionResult::RegionTooSmall);
    EXPECT_EQ(doc.Labels.Item(3, 3), 1);
    EXPECT_EQ(doc.Spots.SpotX[1], 3);
    EXPECT_EQ(doc.Spots.SpotMW[1], 20.0f);
    EXPECT_EQ(doc.SpotCount, 1);
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(doc.QuantParams[RegionSet], 0);
}

}  // namespace
}  // namespace gelmira
