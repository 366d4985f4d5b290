// The shrink-and-grow command on a gel document: the new analysis, what the user sees of
// it, and the undo that brings the old one back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/GelDocument.h"
#include "editing/LabelEdits.h"
#include "editing/ShrinkAndGrow.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// The flat-topped spot model a * exp(-r^4 / 2), r^2 = (dx / s)^2 + (dy / s)^2, rounded.
int ModelSpot(double a, double s, double dx, double dy) {
    const double r2 = (dx * dx + dy * dy) / (s * s);
    return static_cast<int>(std::lround(a * std::exp(-r2 * r2 / 2)));
}

class ShrinkAndGrowGel : public ::testing::Test {
protected:
    // A light gel whose dark places are given as V = 255 - grey, analysed over its whole
    // area, with an older analysis of seven square spots, spot 3 a pI marker.
    template <typename Value>
    void MakeGel(int32_t width, int32_t height, Value v) {
        document.ImageData.Init(width, height);
        document.Labels.Init(width, height);
        document.UndoLabels.Reset(width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                document.ImageData.Pixel0(x, y) = static_cast<uint8_t>(255 - v(x, y));
            }
        }
        for (uint16_t spot = 1; spot <= 7; ++spot) {
            for (int32_t y = 8; y < 14; ++y) {
                for (int32_t x = 10 * spot; x < 10 * spot + 6; ++x) {
                    document.Labels.Item0(x, y) = spot;
                }
            }
        }
        document.SpotCount = 7;
        document.Spots.SpotPI[3] = 5.5f;
        document.Geometry[PixelArea] = 0.5f;
        document.Geometry[RegionX1] = static_cast<float>(width - 1);
        document.Geometry[RegionY1] = static_cast<float>(height - 1);
        document.SpotsValid = false;
        document.CalcChanges(progress);
        document.Modified = false;
        progress = {};
        edits.AddListener([this](const PixelBox& rect) { heard.push_back(rect); });
    }

    std::vector<uint16_t> Labels() const {
        return {document.Labels.Data.get(), document.Labels.Data.get() + document.Labels.Count()};
    }

    GelDocument document;
    LabelEdits edits{document};
    testing::RecordingProgress progress;
    std::vector<PixelBox> heard;
};

TEST_F(ShrinkAndGrowGel, ReplacesTheAnalysisAndUndoBringsTheOldOneBack) {
    // Two spots; the lower one's centre comes later in the scan order.
    MakeGel(120, 90, [](int32_t x, int32_t y) {
        return 20 + ModelSpot(150, 4.9, x - 80, y - 60) + ModelSpot(120, 3.9, x - 40, y - 45);
    });
    const std::vector<uint16_t> before = Labels();
    const std::vector<uint8_t> image(document.ImageData.Data.get(),
                                     document.ImageData.Data.get() + document.ImageData.Size());

    ShrinkGrowOptions options;
    options.Threads = 2;
    const ShrinkGrowOutcome outcome = ShrinkAndGrow(edits, progress, options);
    EXPECT_TRUE(outcome.Changed);
    EXPECT_EQ(outcome.Spots, 2);
    EXPECT_EQ(outcome.Accepted, 2);
    EXPECT_TRUE(outcome.Warning.Empty());

    EXPECT_EQ(document.SpotCount, 2);
    EXPECT_EQ(document.Labels.Item0(40, 45), 1);
    EXPECT_EQ(document.Labels.Item0(80, 60), 2);
    EXPECT_EQ(document.Labels.Item0(12, 10), 0);  // the old spot 1
    // The table follows the new map: two spots, the old marker value kept with its number.
    EXPECT_TRUE(document.SpotsValid);
    EXPECT_TRUE(document.Modified);
    EXPECT_EQ(document.ExistingSpots(), 2);
    EXPECT_EQ(document.Spots.SpotX[3], 0);
    EXPECT_EQ(document.Spots.SpotPI[3], 5.5f);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), document.ImageData.Data.get()));

    // The status texts of the stages and of the recomputation, then nothing; the gauge
    // is hidden at the end and the whole image reported once.
    EXPECT_EQ(progress.Statuses,
              (std::vector<Message>{Message::Text("Hintergrund..."), Message::Text("Phase 1"),
                                    Message::Text("Phase 2"), Message::Key("BearbeiteÄnderungen"),
                                    Message(), Message()}));
    EXPECT_FALSE(progress.GaugeVisible);
    EXPECT_EQ(heard, (std::vector<PixelBox>{edits.WholeImage()}));

    // "Rückgängig": the seven old spots and their number are back.
    testing::ScriptedUserInterface ui;
    ASSERT_TRUE(document.UndoValid);
    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_EQ(Labels(), before);
    EXPECT_EQ(document.SpotCount, 7);
    EXPECT_EQ(document.ExistingSpots(), 7);
    EXPECT_EQ(document.Spots.SpotPI[3], 5.5f);
    EXPECT_TRUE(ui.Asked.empty());
}

TEST_F(ShrinkAndGrowGel, KeepsTheFirst1500SpotsAndSaysSo) {
    // 41 x 41 small spots 10 pixels apart.
    MakeGel(420, 420, [](int32_t x, int32_t y) {
        const int32_t cx = 10 + (x - 5) / 10 * 10;
        const int32_t cy = 10 + (y - 5) / 10 * 10;
        return x < 5 || y < 5 || cx > 410 || cy > 410 ? 0 : ModelSpot(160, 2.9, x - cx, y - cy);
    });
    const ShrinkGrowOutcome outcome = ShrinkAndGrow(edits, progress);
    EXPECT_TRUE(outcome.Changed);
    EXPECT_EQ(outcome.Accepted, 41 * 41);
    EXPECT_EQ(outcome.Spots, MaxSpots);
    EXPECT_EQ(outcome.Warning, Message::Key(ShrinkGrowTooManySpotsKey));
    EXPECT_EQ(document.SpotCount, MaxSpots);
    EXPECT_EQ(document.ExistingSpots(), MaxSpots);
    EXPECT_EQ(LargestSpotNumber(document.Labels), MaxSpots);
    // Spot 1500 is the 24th of the 37th row; the rest of that row goes without a number.
    EXPECT_EQ(document.Labels.Item0(240, 370), MaxSpots);
    EXPECT_EQ(document.Labels.Item0(250, 370), 0);
    EXPECT_EQ(document.Labels.Item0(10, 410), 0);
}

}  // namespace
}  // namespace gelmira
