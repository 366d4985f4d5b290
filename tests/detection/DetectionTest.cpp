/*
 * Tests spot detection on a whole image and on a centred test field. DetectSpots must refuse
 * images of the wrong size before changing anything. Otherwise it runs smoothing, optional streak
 * removal and segmentation on copies of the image, and the results must equal those of the
 * stage-by-stage reference calls. The tests also check that a run that exhausts the spot numbers
 * leaves a label map Seg_kor can rebuild a table from, and that most clearly visible spots of
 * generated gels are found.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DetectionTestImages.h"
#include "detection/Detection.h"
#include "detection/SegKor.h"
#include "document/DemoGel.h"

namespace gelmira {
namespace {

using testing::Copy;
using testing::GaugeLogProgress;
using testing::UniformRaster;

// The status texts as "text" or "[key]".
std::vector<std::string> StatusTexts(const std::vector<Message>& statuses) {
    // Key pieces are wrapped in brackets so that a looked-up key and literal text with the same
    // wording compare as different.
    std::vector<std::string> texts;
    for (const Message& message : statuses) {
        std::string text;
        for (const Message::Piece& piece : message.Pieces()) {
            text += piece.IsKey ? "[" + piece.Value + "]" : piece.Value;
        }
        texts.push_back(text);
    }
    return texts;
}

// Holds everything DetectSpots reads and writes for one image, with a label map of the image's
// size.
struct Document {
    TByteArray Image;
    TWordArray Labels;
    TGeometry Geometry{};
    TQuantParams Params{};
    TSpotTable Spots;

    explicit Document(TByteArray image) : Image(std::move(image)) {
        Labels.Init(Image.Width, Image.Height);
        // A nonzero pixel area sets these documents apart from a test field, whose geometry leaves
        // it at 0.
        Geometry[PixelArea] = 0.5f;
    }
    DetectionResult Detect(const DetectionSettings& settings, Progress& progress) {
        return DetectSpots(Image, Labels, Geometry, Params, Spots, settings, progress);
    }
};

// The pipeline is Smooth, perhaps Streak, and Segment on working copies, with the image as
// the source; the same stages run one by one on copies give the same result.
TEST(DetectSpots, RunsTheStagesOnCopiesOfTheImage) {
    // The generator is reseeded on each pass, so the runs without and with the streak stage see
    // the same gel.
    for (const bool streak : {false, true}) {
        std::mt19937 random(5);
        Document doc(testing::RandomGel(random, 90, 75));
        const TByteArray original = Copy(doc.Image);
        // Word 1 of the parameters and entry 3 of the spot table are preset; detection must keep
        // word 1, and the reference table gets the same entry 3.
        doc.Params[1] = 77;
        doc.Spots.SpotMW[3] = 20.0f;
        GaugeLogProgress progress;
        ASSERT_EQ(doc.Detect({9, 5, streak}, progress), DetectionResult::Completed);

        EXPECT_TRUE(testing::SamePixels(doc.Image, original));
        // The region ends at the last column and row index, 89 and 74 for a 90 x 75 image.
        EXPECT_EQ(doc.Geometry[RegionX1], 89.0f);
        EXPECT_EQ(doc.Geometry[RegionY1], 74.0f);
        EXPECT_EQ(doc.Params[1], 77);
        EXPECT_EQ(doc.Params[SeparationParam], 9);
        EXPECT_EQ(doc.Params[AreaParam], 5);
        // Of words 4 to 9, only words 4 and 7 come out as 1.
        for (const int word : {4, 5, 6, 7, 8, 9}) {
            EXPECT_EQ(doc.Params[word], (TQuantParams{0, 0, 0, 0, 1, 0, 0, 1, 0, 0}[word]));
        }
        const std::vector<std::string> expectedStatuses =
            streak ? std::vector<std::string>{"Smoothing...", "Streak...", "[Segmentiere]"}
                   : std::vector<std::string>{"Smoothing...", "[Segmentiere]"};
        EXPECT_EQ(StatusTexts(progress.Statuses), expectedStatuses);

        TByteArray smoothed = Copy(original), streaked = Copy(original);
        TWordArray labels;
        labels.Init(90, 75);
        TSpotTable spots;
        spots.SpotMW[3] = 20.0f;
        // The parameters are copied after detection, so the words the reference stages do not
        // write are already equal.
        TQuantParams params = doc.Params;
        reference::GaugeLog log;
        reference::Smooth(smoothed, doc.Geometry, 90, 75, log);
        if (streak) {
            // Streak reads the smoothed copy and writes a second copy; segmentation then takes
            // whichever copy came last, with the untouched original beside it.
            reference::Streak(smoothed, streaked, doc.Geometry, 90, 75, log);
        }
        reference::Segment(streak ? streaked : smoothed, original, labels, log, 90, 75,
                           doc.Geometry, params, spots);
        EXPECT_TRUE(testing::SameLabels(doc.Labels, labels));
        EXPECT_EQ(doc.Params, params);
        testing::ExpectSameTable(doc.Spots, spots);
        EXPECT_EQ(progress.Log, log);
    }
}

// Each case must fail the size checks before any state is written: labels, spot table, parameters,
// geometry, statuses and log all stay as set up.
TEST(DetectSpots, RefusesBeforeTouchingAnything) {
    struct Refusal {
        const char* name;
        int32_t width, height;
        float regionX0;
        DetectionResult expected;
        const char* key;
    };
    const Refusal cases[] = {
        {"2001 wide", 2001, 20, 0, DetectionResult::ImageTooLarge, "BildZuGroßFürAnalyse"},
        {"2001 tall", 20, 2001, 0, DetectionResult::ImageTooLarge, "BildZuGroßFürAnalyse"},
        {"8 columns", 8, 40, 0, DetectionResult::RegionTooSmall, "BildZuKleinFürAnalyse"},
        {"8 rows", 40, 8, 0, DetectionResult::RegionTooSmall, "BildZuKleinFürAnalyse"},
        {"region starting 8 from the right", 40, 40, 32, DetectionResult::RegionTooSmall,
         "BildZuKleinFürAnalyse"},
    };
    for (const Refusal& refusal : cases) {
        Document doc(UniformRaster(refusal.width, refusal.height, 200));
        doc.Geometry[RegionX0] = refusal.regionX0;
        // These marks can only survive if the refusal happens before the label map, spot table and
        // found-spot count are reset.
        doc.Labels.Item(3, 3) = 5;
        doc.Spots.SpotX[5] = 3;
        doc.Params[FoundSpots] = 1;
        const TGeometry geometry = doc.Geometry;
        GaugeLogProgress progress;
        const DetectionResult result = doc.Detect({12, 12, true}, progress);
        EXPECT_EQ(result, refusal.expected) << refusal.name;
        EXPECT_EQ(DetectionMessage(result).Keys(), std::vector<std::string>{refusal.key});
        EXPECT_EQ(doc.Labels.Item(3, 3), 5) << refusal.name;
        EXPECT_EQ(doc.Spots.SpotX[5], 3) << refusal.name;
        EXPECT_EQ(doc.Params, (TQuantParams{1, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << refusal.name;
        EXPECT_EQ(doc.Geometry, geometry) << refusal.name;
        EXPECT_TRUE(progress.Statuses.empty()) << refusal.name;
        EXPECT_TRUE(progress.Log.empty()) << refusal.name;
    }
    EXPECT_TRUE(DetectionMessage(DetectionResult::Completed).Empty());
    EXPECT_EQ(DetectionMessage(DetectionResult::SpotNumbersExhausted).Keys(),
              std::vector<std::string>{"ZuVieleSpots"});
}

// Far more spots than numbers: the label map stays usable, and after the recomputation
// every number in it has its spot in the table.
TEST(DetectSpots, TooManySpotsLeaveATableForEveryLabel) {
    // The grid places 49 x 49 = 2401 dark 2 x 2 dots, which the test expects to be more dots than
    // spot numbers.
    TByteArray image = UniformRaster(500, 500, 240);
    for (int32_t y = 8; y <= 492; y += 10) {
        for (int32_t x = 8; x <= 492; x += 10) {
            image.Pixel(x, y) = image.Pixel(x + 1, y) = 120;
            image.Pixel(x, y + 1) = image.Pixel(x + 1, y + 1) = 120;
        }
    }
    Document doc(std::move(image));
    NoProgress progress;
    // An area limit of 2 lets each 4-pixel dot count as a spot.
    ASSERT_EQ(doc.Detect({12, 2, false}, progress), DetectionResult::SpotNumbersExhausted);
    // Seg_kor rebuilds the spot table from the labels left behind when the numbers ran out.
    Seg_kor(doc.Image, doc.Labels, doc.Params, progress, doc.Spots, doc.Geometry);
    int labelled = 0;
    for (std::ptrdiff_t i = 0; i < doc.Labels.Count(); ++i) {
        // Labels are stored as unsigned words but read as signed, and only positive values count
        // as spot numbers.
        const auto k = static_cast<int16_t>(doc.Labels.Data[i]);
        ASSERT_LE(k, MaxSpots);
        if (k > 0) {
            ++labelled;
            ASSERT_GT(doc.Spots.SpotX[k], 0) << "spot " << k;
        }
    }
    EXPECT_GT(labelled, 0);
    EXPECT_LE(doc.Params[FoundSpots], MaxSpots);
}

// The field of a 500 x 400 image covers columns 189..310 and rows 139..260 and gives what
// the whole pipeline gives on that piece of the image.
TEST(DetectTestField, RunsThePipelineOnTheCentredField) {
    std::mt19937 random(8);
    const TByteArray image = testing::RandomGel(random, 500, 400);
    GaugeLogProgress progress;
    // The 122 x 122 field is centred: (500 - 122) / 2 = 189 and (400 - 122) / 2 = 139, so its last
    // pixel is (310, 260).
    const TestFieldDetection field = DetectTestField(image, 122, 122, {10, 6, true}, progress);
    ASSERT_EQ(field.Result, DetectionResult::Completed);
    EXPECT_EQ(field.OffsetX, 189);
    EXPECT_EQ(field.OffsetY, 139);
    EXPECT_EQ(field.Unsmoothed.Pixel0(0, 0), image.Pixel0(189, 139));
    EXPECT_EQ(field.Unsmoothed.Pixel0(121, 121), image.Pixel0(310, 260));
    // The field's own geometry leaves the pixel area at 0, so the comparison document below sets
    // the same value.
    EXPECT_EQ(field.Geometry[PixelArea], 0.0f);
    EXPECT_EQ(field.Geometry[RegionX1], 121.0f);
    EXPECT_EQ(StatusTexts(progress.Statuses),
              (std::vector<std::string>{"Smoothing...", "Streak...", "[Segmentiere]"}));

    TByteArray piece;
    piece.Init(122, 122);
    for (int32_t j = 0; j < 122; ++j) {
        for (int32_t i = 0; i < 122; ++i) {
            piece.Pixel0(i, j) = image.Pixel0(189 + i, 139 + j);
        }
    }
    Document doc(std::move(piece));
    doc.Geometry[PixelArea] = 0.0f;
    GaugeLogProgress wholeProgress;
    ASSERT_EQ(doc.Detect({10, 6, true}, wholeProgress), DetectionResult::Completed);
    EXPECT_TRUE(testing::SameLabels(field.Labels, doc.Labels));
    EXPECT_EQ(field.QuantParams, doc.Params);
    testing::ExpectSameTable(field.Spots, doc.Spots);
    // Both runs must also write the same gauge log, not only the same labels, parameters and
    // table.
    EXPECT_EQ(progress.Log, wholeProgress.Log);
}

TEST(DetectTestField, NeedsAnImageAsLargeAsTheFieldButNoLarger) {
    struct Case {
        int32_t width, height;
        DetectionResult expected;
    };
    // The field needs at least 122 pixels in each direction. A 2100-wide image still works, though
    // DetectSpots refuses any width above 2000, because only the field is processed.
    for (const Case c : {Case{121, 300, DetectionResult::RegionTooSmall},
                         Case{300, 121, DetectionResult::RegionTooSmall},
                         Case{122, 122, DetectionResult::Completed},
                         Case{2100, 130, DetectionResult::Completed}}) {
        const TByteArray image = UniformRaster(c.width, c.height, 210);
        NoProgress progress;
        const TestFieldDetection field =
            DetectTestField(image, 122, 122, {12, 12, false}, progress);
        EXPECT_EQ(field.Result, c.expected) << c.width << " x " << c.height;
    }
}

// A sanity check on realistic gels: the clearly visible spots away from the border are
// found (a spot pixel near the centre), on an even gel and on one with streaks that the
// streak removal takes away. The rules, not these counts, say what is right.
TEST(DetectSpots, FindsTheClearlyVisibleSpotsOfSyntheticGels) {
    struct Sample {
        DemoGelOptions gel;
        bool streak;
    };
    for (const Sample& sample : {Sample{{321, 256, 90, false, 7u}, false},
                                 Sample{{600, 500, 150, true, 11u}, true}}) {
        const DemoGel gel = MakeDemoGel(sample.gel);
        const int32_t width = sample.gel.Width;
        const int32_t height = sample.gel.Height;
        Document doc(Copy(gel.Image));
        NoProgress progress;
        ASSERT_EQ(doc.Detect({12, 12, sample.streak}, progress), DetectionResult::Completed);
        int clear = 0, found = 0;
        for (const DemoGelSpot& spot : gel.Spots) {
            // The spot centre is rounded and one is added, the offset the test assumes between
            // demo-gel positions and Item coordinates.
            const int32_t x = static_cast<int32_t>(spot.X + 0.5) + 1;
            const int32_t y = static_cast<int32_t>(spot.Y + 0.5) + 1;
            // Faint spots, with a peak below 60, and spots within 10 pixels of an edge are not
            // counted.
            if (spot.PeakGrey() < 60 || x < 10 || y < 10 || x > width - 10 || y > height - 10) {
                continue;
            }
            ++clear;
            bool hit = false;
            // A spot counts as found if any pixel in the 5 x 5 window around its centre carries a
            // positive label.
            for (int32_t dy = -2; dy <= 2 && !hit; ++dy) {
                for (int32_t dx = -2; dx <= 2 && !hit; ++dx) {
                    hit = static_cast<int16_t>(doc.Labels.Item(x + dx, y + dy)) > 0;
                }
            }
            found += hit;
        }
        EXPECT_GT(clear, 40) << width << " x " << height;
        // At least 99 in 100 clear spots must be hit; with 50 clear spots, 49 gives 4900 < 4950,
        // so all 50 are needed.
        EXPECT_GE(found * 100, clear * 99) << width << " x " << height;
    }
}

}  // namespace
}  // namespace gelmira
