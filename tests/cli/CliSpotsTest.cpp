// gelmira-cli spots with its options: the spots marked for print, and the columns of the
// marks. The marks are set on an analysed gel as the marking tools leave them and saved;
// the lines of the listed spots must be those of the spot list the save wrote.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "core/Interaction.h"
#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::Cli;
using testing::Contains;
using testing::ReadFileBytes;
using testing::RunResult;
using testing::ScriptedUserInterface;
using testing::TempDir;

// The column heading spots prints, without the list's CR LF; MarksHeader holds the four columns
// that --marks appends to it.
const std::string Header = "Spot #\tx\ty\tflg\tArea\tInten\tQuality\tPI\tMol.Wgt.";
const std::string MarksHeader = "\tprint\tcalib\tmarker PI\tmarker Mol.Wgt.";

// SetUp quantifies a demo gel with the tool, gives chosen spots each kind of mark, saves, and
// reads the saved spot list back by spot number; the tests then build the expected spots output
// from those saved lines.
class MarkedGel : public ::testing::Test {
protected:
    void SetUp() override {
        gel = dir.File("g.bmp");
        ASSERT_TRUE(SaveBmp(gel, MakeDemoGel(240, 200)));
        const RunResult quantified = Cli({"quantify", gel});
        ASSERT_EQ(quantified.ExitCode, 0) << quantified.Err;

        ScriptedUserInterface ui;
        NoProgress progress;
        GelDocument document;
        ASSERT_TRUE(document.Open(gel, ui, progress));
        std::vector<int> existing;
        // A SpotX of 0 means the number is not in use, so only spots with SpotX above 0 count as
        // existing.
        for (int spot = 1; spot <= document.SpotCount; ++spot) {
            if (document.Spots.SpotX[spot] > 0) {
                existing.push_back(spot);
            }
        }
        // Seven spots are needed: six for the different marks and one to delete.
        ASSERT_GE(existing.size(), 7u);
        TSpotTable& spots = document.Spots;
        printed = existing[1];
        spots.SpotPrint[printed] = 1;
        printedCalibration = existing[2];
        spots.SpotPrint[printedCalibration] = 1;
        spots.SpotCalib[printedCalibration] = 1;
        calibration = existing[3];
        spots.SpotCalib[calibration] = 1;
        printedMarker = existing[4];
        spots.SpotPrint[printedMarker] = 1;
        spots.SpotPI[printedMarker] = 5.25f;
        spots.SpotMW[printedMarker] = 45.5f;
        marker = existing[5];
        spots.SpotPI[marker] = 7.125f;
        // Not a print mark: only a value above 0 marks a spot, and a spot whose number is
        // no longer in use is never listed.
        negative = existing[6];
        spots.SpotPrint[negative] = -1;
        // The deleted spot keeps a print mark, so its absence shows that a number not in use is
        // left out even when marked.
        deleted = existing[0];
        spots.SpotX[deleted] = 0;
        spots.SpotPrint[deleted] = 1;
        ASSERT_TRUE(document.Save(ui, progress));
        ASSERT_TRUE(ui.Asked.empty());

        // The lines of the saved spot list by spot number, without their CR LF.
        const std::string list = ReadFileBytes(dir.File("g.TXT"));
        // Skips the heading line; every following line starts with its spot number, which stoi
        // reads.
        std::size_t start = list.find("\r\n") + 2;
        while (start < list.size()) {
            const std::size_t end = list.find("\r\n", start);
            const std::string line = list.substr(start, end - start);
            listed[std::stoi(line)] = line;
            order.push_back(std::stoi(line));
            start = end + 2;
        }
        // One fewer than existing, because the deleted spot has no line in the saved list.
        ASSERT_EQ(listed.size(), existing.size() - 1);
    }

    // The columns --marks adds to the line of `spot`.
    std::string Marks(int spot) const {
        // Values print with a decimal comma and three places: SpotPI 5.25f shows as "5,250",
        // SpotMW 45.5f as "45,500". The print column shows -1 as stored, and unmarked spots show
        // only zeros.
        if (spot == printed) {
            return "\t1\t0\t0,000\t0,000";
        }
        if (spot == printedCalibration) {
            return "\t1\t1\t0,000\t0,000";
        }
        if (spot == calibration) {
            return "\t0\t1\t0,000\t0,000";
        }
        if (spot == printedMarker) {
            return "\t1\t0\t5,250\t45,500";
        }
        if (spot == marker) {
            return "\t0\t0\t7,125\t0,000";
        }
        if (spot == negative) {
            return "\t-1\t0\t0,000\t0,000";
        }
        return "\t0\t0\t0,000\t0,000";
    }

    TempDir dir;
    std::string gel;
    int printed = 0, printedCalibration = 0, calibration = 0, printedMarker = 0, marker = 0;
    int negative = 0, deleted = 0;
    std::map<int, std::string> listed;
    std::vector<int> order;  // the listed spots in ascending number
};

TEST_F(MarkedGel, ListsTheSpotsMarkedForPrintAndTheMarks) {
    // Without --marked, every saved line comes out in the list's order, ending with LF where the
    // saved file had CR LF.
    std::string all = Header + "\n";
    std::string allWithMarks = Header + MarksHeader + "\n";
    for (const int spot : order) {
        all += listed.at(spot) + "\n";
        allWithMarks += listed.at(spot) + Marks(spot) + "\n";
    }
    std::string marked = Header + "\n";
    std::string markedWithMarks = Header + MarksHeader + "\n";
    // The spots with SpotPrint 1 that are still in use are existing[1], [2] and [4], so this order
    // is ascending like the list's.
    for (const int spot : {printed, printedCalibration, printedMarker}) {
        marked += listed.at(spot) + "\n";
        markedWithMarks += listed.at(spot) + Marks(spot) + "\n";
    }
    // expected refers to the strings built above, so each case compares against the full text.
    const struct {
        std::vector<std::string> options;
        const std::string& expected;
    } cases[] = {
        {{}, all},
        {{"--marks"}, allWithMarks},
        {{"--marked"}, marked},
        {{"--marked", "--marks"}, markedWithMarks},
        {{"--marks", "--marked"}, markedWithMarks},
    };
    // The last two cases expect the same output, so the order of the options does not matter.
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"spots"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(gel);
        const RunResult result = Cli(arguments);
        SCOPED_TRACE(arguments.size() > 2 ? arguments[1] : "no option");
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(result.Out, c.expected);
    }
    // Options may follow the image, too.
    EXPECT_EQ(Cli({"spots", gel, "--marked"}).Out, marked);
}

TEST(CliSpots, OptionMistakesAndFileNamesThatLookLikeOptions) {
    TempDir dir;
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* error;
    } cases[] = {
        {{"spots", "--marked"}, 2, "give exactly one image"},
        {{"spots", "--marks", "a.bmp", "b.bmp"}, 2, "give exactly one image"},
        {{"spots", "--mark", "a.bmp"}, 2, "unknown option --mark"},
        {{"spots", "--", "--marked"}, 1, "File --marked "},
    };
    // After "--", "--marked" is an image name, so the run fails to open it with exit code 1
    // instead of a usage error; only exit code 2 comes with the usage text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const RunResult result = Cli(c.arguments);
        EXPECT_EQ(result.ExitCode, c.exitCode);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(Contains(result.Err, c.error)) << result.Err;
        if (c.exitCode == 2) {
            EXPECT_TRUE(Contains(result.Err, "Usage: gelmira-cli spots ")) << result.Err;
        }
    }
}

}  // namespace
}  // namespace gelmira
