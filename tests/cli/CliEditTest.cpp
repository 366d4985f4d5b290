// gelmira-cli edit end to end: a gel whose spots are drawn at known places is corrected by
// an edit list, and the saved gel is opened again and looked at.
//
// After a deliberate change of the tools, GELMIRA_UPDATE_EXPECTED=1 writes the new spot
// list into tests/cli/expected; look at the differences before committing it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::Cli;
using testing::Contains;
using testing::ReadFileBytes;
using testing::RunResult;
using testing::Shown;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr int32_t GelWidth = 160;
constexpr int32_t GelHeight = 100;

struct DrawnSpot {
    int32_t X, Y, Radius;  // centre, 0-based pixels
    uint16_t Label;        // 0: dark in the image, but no spot yet
};

// Spots 1 and 2 lie side by side with one column between them, 3 is large enough to be
// split, 5 and 6 are neighbours for the area tool, and the unlabelled blob is for the wand.
constexpr DrawnSpot Drawn[] = {
    {20, 20, 6, 1}, {34, 20, 6, 2}, {70, 20, 8, 3},  {20, 60, 6, 4},
    {60, 60, 5, 5}, {76, 60, 5, 6}, {130, 30, 6, 7}, {110, 25, 7, 0},
};

// Writes the gel as image, segmentation file and spot list into `dir` as "gel.bmp".
std::string SaveDrawnGel(const TempDir& dir) {
    GelDocument document;
    document.Caption = dir.File("gel.bmp");
    document.ImageData.Init(GelWidth, GelHeight);
    document.Labels.Init(GelWidth, GelHeight);
    document.UndoLabels.Reset(GelWidth, GelHeight);
    for (int32_t y = 0; y < GelHeight; ++y) {
        for (int32_t x = 0; x < GelWidth; ++x) {
            document.ImageData.Pixel0(x, y) = 235;
        }
    }
    for (const DrawnSpot& spot : Drawn) {
        for (int32_t dy = -spot.Radius; dy <= spot.Radius; ++dy) {
            for (int32_t dx = -spot.Radius; dx <= spot.Radius; ++dx) {
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r <= spot.Radius) {
                    document.ImageData.Pixel0(spot.X + dx, spot.Y + dy) =
                        static_cast<uint8_t>(235 * r / spot.Radius);
                    document.Labels.Item0(spot.X + dx, spot.Y + dy) = spot.Label;
                }
            }
        }
    }
    document.Geometry[PixelArea] = 0.01f;
    document.Geometry[RegionX1] = GelWidth - 1;
    document.Geometry[RegionY1] = GelHeight - 1;
    document.QuantParams[RegionSet] = 1;
    document.SpotCount = 7;
    document.SpotsValid = false;
    testing::ScriptedUserInterface ui;
    NoProgress progress;
    EXPECT_TRUE(document.Save(ui, progress));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{});
    return document.Caption;
}

// The saved gel as the program opens it.
class OpenedGel {
public:
    explicit OpenedGel(const std::string& image) {
        testing::ScriptedUserInterface ui;
        NoProgress progress;
        EXPECT_TRUE(document_.Open(image, ui, progress));
        EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{});
    }
    // The label of 0-based pixel (x, y).
    uint16_t Label(int32_t x, int32_t y) const { return document_.Labels.Item0(x, y); }
    const GelDocument& Document() const { return document_; }

private:
    GelDocument document_;
};

// Every tool once, an undo, and a delete between two turns whose pixel lies beyond the
// height of the unturned gel: the tools see the clicks as the window would send them, the
// list as a lab writes it (comments, blank lines, CR LF).
constexpr const char* Corrections =
    "# corrections of the drawn gel\r\n"
    "delete 20 60          # spot 4 goes\r\n"
    "join 18 17 36 17 36 23 18 23\r\n"
    "\r\n"
    "split 70 8 70 32      # the right half takes the free number 2\r\n"
    "area  50 50 76 50 76 70 50 70\r\n"
    "\tadd 120 70 150 70 150 90 120 90\r\n"
    "undo                  # takes the new spot back\r\n"
    "wand 110 25\r\n"
    "rotate cw\r\n"
    "delete 69 130         # spot 7, which was at 130 30\r\n"
    "rotate ccw\r\n";

TEST(CliEdit, AnEditListCorrectsTheGelAsTheClicksWould) {
    TempDir dir;
    const std::string gel = SaveDrawnGel(dir);
    const std::string list = dir.File("corrections.txt");
    WriteFileBytes(list, Corrections);

    const RunResult result = Cli({"edit", gel, list});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, gel + ": 10 actions, 0 refused, 4 spots\n");

    const OpenedGel edited(gel);
    ASSERT_EQ(edited.Document().ImgWidth(), GelWidth);
    EXPECT_EQ(edited.Label(20, 60), 0);  // deleted
    // Joined: the polygon bridges the column between the two spots.
    EXPECT_EQ(edited.Label(20, 20), 1);
    EXPECT_EQ(edited.Label(27, 20), 1);
    EXPECT_EQ(edited.Label(38, 20), 1);
    // Split along column 70; the part of the last pixel in scan order is the new spot,
    // with the lowest number the join freed.
    EXPECT_EQ(edited.Label(70, 20), 0);
    EXPECT_EQ(edited.Label(66, 20), 3);
    EXPECT_EQ(edited.Label(74, 20), 2);
    // The area tool takes whole spots, also the part of 6 beyond the polygon.
    EXPECT_EQ(edited.Label(60, 60), 0);
    EXPECT_EQ(edited.Label(80, 60), 0);
    EXPECT_EQ(edited.Label(135, 80), 0);  // the added spot was undone
    EXPECT_EQ(edited.Label(110, 25), 4);  // the wand's spot, the lowest free number
    EXPECT_EQ(edited.Label(130, 30), 0);  // deleted while the gel was turned

    const std::string spotList = ReadFileBytes(dir.File("gel.TXT"));
    const std::string expectedPath = std::string(GELMIRA_CLI_EXPECTED) + "/edit_corrections.TXT";
    if (std::getenv("GELMIRA_UPDATE_EXPECTED") != nullptr) {
        WriteFileBytes(expectedPath, spotList);
    }
    const std::string expected = ReadFileBytes(expectedPath);
    ASSERT_FALSE(expected.empty()) << expectedPath;
    EXPECT_EQ(spotList, expected);
}

// Refused actions are reported with their line and change nothing, not even the undo
// point; the actions around them run and the gel is saved.
TEST(CliEdit, RefusedActionsAreReportedWithTheirLineAndTheRestRuns) {
    TempDir dir;
    const std::string gel = SaveDrawnGel(dir);
    const std::string list = dir.File("my list.txt");
    WriteFileBytes(list,
                   "join 18 17 22 17 22 23 18 23   # touches spot 1 only\n"
                   "delete 20 60\n"
                   "add 15 15 25 15 25 25 15 25    # over spot 1\n"
                   "# the undo takes back the delete, not a refused action\n"
                   "undo\n"
                   "undo\n"
                   "split 10 20 80 20              # crosses spots 1, 2 and 3\n"
                   "\n"
                   "delete 130 30\n");

    const RunResult result = Cli({"edit", gel, list});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, list + ":1: " + Shown("ZweiSpotsVerbinden") + "\n" + list +
                              ":3: " + Shown("SpotsNichtÜberschneiden") + "\n" + list +
                              ":6: " + Shown("RückgängigUnmöglich") + "\n" + list +
                              ":7: " + Shown("NurEinenSpotTrennen") + "\n");
    EXPECT_EQ(result.Out, gel + ": 7 actions, 4 refused, 6 spots\n");

    const OpenedGel edited(gel);
    for (const DrawnSpot& spot : Drawn) {
        SCOPED_TRACE(spot.Label);
        EXPECT_EQ(edited.Label(spot.X, spot.Y), spot.Label == 7 ? 0 : spot.Label);
    }
}

// A malformed list is refused as a whole before anything runs: image, analysis and spot
// list stay byte for byte as they were.
TEST(CliEdit, MalformedListsChangeNothing) {
    struct Case {
        const char* List;
        int Line;
        const char* Says;
    };
    const Case cases[] = {
        {"delete 20 60\nfrobnicate 1 2\n", 2, "unknown action frobnicate"},
        {"Delete 20 60\n", 1, "unknown action Delete"},
        {"delete 20\n", 1, "takes one pixel"},
        {"delete 20 60 21 60\n", 1, "takes one pixel"},
        {"wand\n", 1, "takes one pixel"},
        {"delete 20 60\n\njoin 18 17 36 17 36\n", 3, "in pairs"},
        {"area\n", 1, "takes the points"},
        {"delete 2O 60\n", 1, "2O is not a pixel coordinate"},
        {"delete 20.5 60\n", 1, "20.5 is not a pixel coordinate"},
        {"delete +20 60\n", 1, "+20 is not a pixel coordinate"},
        {"delete 99999999999 60\n", 1, "99999999999 is not a pixel coordinate"},
        {"delete 160 10\n", 1, "pixel 160 10 lies outside the 160 x 100 image"},
        {"delete 10 -1\n", 1, "pixel 10 -1 lies outside the 160 x 100 image"},
        {"split 10 20 159 20 160 20\n", 1, "pixel 160 20 lies outside"},
        // After a quarter turn the gel is 100 x 160.
        {"rotate cw\ndelete 130 30\n", 2, "pixel 130 30 lies outside the 100 x 160 image"},
        {"rotate 180\ndelete 10 100\n", 2, "pixel 10 100 lies outside the 160 x 100 image"},
        {"rotate cw\nrotate ccw\nadd 150 10 155 10 155 5\nrotate mirror-h\ndelete 50 150\n", 5,
         "lies outside the 160 x 100 image"},
        {"rotate sideways\n", 1, "rotate takes one of"},
        {"rotate\n", 1, "rotate takes one of"},
        {"undo 1\n", 1, "undo takes nothing"},
        {"# all fine\n\n   \ndelete 20 60 # fine\nwand 1 # 2\n", 5, "takes one pixel"},
    };
    TempDir dir;
    const std::string gel = SaveDrawnGel(dir);
    const std::string image = ReadFileBytes(gel);
    const std::string seg = ReadFileBytes(dir.File("gel.SEG"));
    const std::string spots = ReadFileBytes(dir.File("gel.TXT"));
    const std::string list = dir.File("edits.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        WriteFileBytes(list, c.List);
        const RunResult result = Cli({"edit", gel, list});
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        const std::string line = list + ":" + std::to_string(c.Line) + ": ";
        EXPECT_TRUE(result.Err.starts_with(line)) << result.Err;
        EXPECT_TRUE(Contains(result.Err.substr(0, result.Err.find('\n')), c.Says)) << result.Err;
        EXPECT_TRUE(Contains(result.Err, "Usage: gelmira-cli edit ")) << result.Err;
        EXPECT_TRUE(ReadFileBytes(gel) == image);
        EXPECT_TRUE(ReadFileBytes(dir.File("gel.SEG")) == seg);
        EXPECT_EQ(ReadFileBytes(dir.File("gel.TXT")), spots);
    }

    // Every malformed line is named, not only the first.
    WriteFileBytes(list, "delete 1\nundo\nsplit 1 2 3\n");
    const RunResult all = Cli({"edit", gel, list});
    EXPECT_EQ(all.ExitCode, 2);
    EXPECT_TRUE(all.Err.starts_with(list + ":1: delete takes one pixel X Y\n" + list +
                                    ":3: split: the coordinates must come in pairs X Y, there "
                                    "are 3\n"))
        << all.Err;

    // A list that cannot be read, and an image that cannot, fail without a save.
    const RunResult missingList = Cli({"edit", gel, dir.File("none.txt")});
    EXPECT_EQ(missingList.ExitCode, 1);
    EXPECT_TRUE(Contains(missingList.Err, dir.File("none.txt"))) << missingList.Err;
    WriteFileBytes(list, "delete 20 60\n");
    const RunResult missingImage = Cli({"edit", dir.File("none.bmp"), list});
    EXPECT_EQ(missingImage.ExitCode, 1);
    EXPECT_TRUE(Contains(missingImage.Err, Shown("BildNichtLesbar"))) << missingImage.Err;
    EXPECT_TRUE(ReadFileBytes(gel) == image);
    EXPECT_TRUE(ReadFileBytes(dir.File("gel.SEG")) == seg);
}

// A list of nothing but comments and blank lines runs no action and saves the gel as it
// was; a gel whose analysis is damaged is not edited, so that the file can be rescued.
TEST(CliEdit, AListWithoutActionsAndADamagedAnalysis) {
    TempDir dir;
    const std::string gel = SaveDrawnGel(dir);
    const std::string spots = ReadFileBytes(dir.File("gel.TXT"));
    const std::string list = dir.File("edits.txt");
    WriteFileBytes(list, "# nothing to correct\n\n   # really nothing\n\t\n");
    const RunResult result = Cli({"edit", gel, list});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, gel + ": 0 actions, 0 refused, 7 spots\n");
    EXPECT_EQ(ReadFileBytes(dir.File("gel.TXT")), spots);

    const std::string damaged = "SEG1.01a" + std::string(100, '\0');
    WriteFileBytes(dir.File("gel.SEG"), damaged);
    WriteFileBytes(list, "delete 20 60\n");
    const RunResult refused = Cli({"edit", gel, list});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(Contains(refused.Err, Shown("SegDateiUngültig"))) << refused.Err;
    EXPECT_TRUE(ReadFileBytes(dir.File("gel.SEG")) == damaged);
    EXPECT_EQ(ReadFileBytes(dir.File("gel.TXT")), spots);
}

}  // namespace
}  // namespace gelmira
