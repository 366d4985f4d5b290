// gelmira-cli shrinkgrow end to end: a demo gel is analysed by the tool, and what it saved
// is opened again and compared with the detection run here.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/CliRun.h"
#include "core/Arrays.h"
#include "detection/ShrinkGrow.h"
#include "document/BmpTestFiles.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::Cli;
using testing::Contains;
using testing::ReadFileBytes;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

// A 240 by 180 demo gel with 40 spots and streaks, used for both gel files and for the detection
// run here for comparison.
TByteArray DemoImage() {
    DemoGelOptions options;
    options.Width = 240;
    options.Height = 180;
    options.Spots = 40;
    options.Streaks = true;
    return MakeDemoGel(options).Image;
}

// BMP rows are stored bottom up, so file row 0 takes the image's last line: with Height 180, row 0
// reads y 179 and row 179 reads y 0.
void WriteGel(const std::string& path, const TByteArray& gel) {
    WriteFileBytes(path, testing::MakeBmpBytes(gel.Width, gel.Height, [&gel](int x, int row) {
                       return gel.Pixel0(x, gel.Height - 1 - row);
                   }));
}

TEST(CliShrinkGrow, SavesTheAnalysisOfEachGelAndReportsTheOnesItCannotRead) {
    TempDir dir;
    const TByteArray image = DemoImage();
    const std::string gel = dir.File("gel.bmp");
    const std::string missing = dir.File("missing.bmp");
    const std::string other = dir.File("other.bmp");
    WriteGel(gel, image);
    WriteGel(other, image);

    // missing.bmp is never written. The tool goes on past it to other.bmp and ends with exit code
    // 1; its error names the missing file and has no line for gel.bmp.
    const RunResult result = Cli({"shrinkgrow", "--threads", "1", gel, missing, other});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Contains(result.Err, missing)) << result.Err;
    EXPECT_FALSE(Contains(result.Err, gel + ":")) << result.Err;

    // The saved labels are those of the detection, and the table agrees with them.
    NoProgress progress;
    // Detection run in this process on the same image is the reference: the saved labels must
    // equal its labels element for element, and the saved spot count its Spots.
    const ShrinkGrowResult expected = ShrinkGrowLabels(image, progress);
    ASSERT_GT(expected.Spots, 10);
    testing::ScriptedUserInterface ui;
    GelDocument saved;
    ASSERT_TRUE(saved.Open(gel, ui, progress));
    // An empty Asked shows that reopening the saved gel needed no question to the user.
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_EQ(saved.SpotCount, expected.Spots);
    EXPECT_TRUE(std::equal(saved.Labels.Data.get(), saved.Labels.Data.get() + saved.Labels.Count(),
                           expected.Labels.Data.get()));
    // The count on standard output is checked against ExistingSpots of the reopened document, not
    // against SpotCount.
    EXPECT_TRUE(Contains(result.Out, gel + ": " + std::to_string(saved.ExistingSpots()) + " spots"))
        << result.Out;
    EXPECT_TRUE(Contains(result.Out, other + ": ")) << result.Out;

    // Fitted on three threads, the second gel's spot list is the same, byte for byte.
    const std::string list = ReadFileBytes(dir.File("gel.TXT"));
    ASSERT_FALSE(list.empty());
    // other.bmp holds the same image as gel.bmp, so its list from a three-thread run must match
    // the one-thread gel.TXT byte for byte; a different thread count must not change the result.
    EXPECT_EQ(Cli({"shrinkgrow", "--threads", "3", other}).ExitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("other.TXT")), list);
}

TEST(CliShrinkGrow, RefusesWrongArguments) {
    // Each case is a usage error with exit code 2 and the shrinkgrow usage text: no image, a
    // thread count of 0 or 65 (while 1 and 3 above are accepted), --threads with no value, and an
    // unknown option.
    for (const auto& arguments : {std::vector<std::string>{"shrinkgrow"},
                                  {"shrinkgrow", "--threads", "0", "gel.bmp"},
                                  {"shrinkgrow", "--threads", "65", "gel.bmp"},
                                  {"shrinkgrow", "--threads"},
                                  {"shrinkgrow", "--fast", "gel.bmp"}}) {
        const RunResult result = Cli(arguments);
        EXPECT_EQ(result.ExitCode, 2) << arguments.size();
        EXPECT_TRUE(Contains(result.Err, "Usage: gelmira-cli shrinkgrow")) << result.Err;
    }
    // Help is no error: exit code 0, with the option text on standard output.
    const RunResult help = Cli({"shrinkgrow", "--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(Contains(help.Out, "--threads N")) << help.Out;
    EXPECT_TRUE(Contains(Cli({"--help"}).Out, "shrinkgrow [--threads N] IMAGE.bmp..."));
}

}  // namespace
}  // namespace gelmira
