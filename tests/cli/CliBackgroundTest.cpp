// gelmira-cli background end to end: the saved image is the one the removal gives, the
// label map beside it stays, and images it cannot work on are reported and left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "detection/Background.h"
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
using testing::Shown;
using testing::TempDir;
using testing::WriteFileBytes;


TEST(CliBackground, SavesTheFlattenedImageBesideItsAnalysisAndReportsTheOthers) {
    TempDir dir;
    const std::string analysed = dir.File("analysed.bmp");
    const std::string fresh = dir.File("fresh.bmp");
    const std::string flat = dir.File("flat.bmp");
    const std::string broken = dir.File("broken.bmp");
    const TByteArray analysedGel = MakeDemoGel(170, 130);
    // An odd width, so that the rows carry pad bytes.
    const TByteArray freshGel = MakeDemoGel(93, 61);
    TByteArray flatGel;
    flatGel.Init(40, 30);
    std::fill_n(flatGel.Data.get(), flatGel.Size(), uint8_t{200});
    ASSERT_TRUE(SaveBmp(analysed, analysedGel));
    ASSERT_TRUE(SaveBmp(fresh, freshGel));
    ASSERT_TRUE(SaveBmp(flat, flatGel));
    WriteFileBytes(broken, "BM but nothing else");
    const RunResult quantified = Cli({"quantify", analysed});
    ASSERT_EQ(quantified.ExitCode, 0) << quantified.Err;
    const auto labelsOf = [](const std::string& image) {
        testing::ScriptedUserInterface ui;
        NoProgress progress;
        GelDocument document;
        EXPECT_TRUE(document.Open(image, ui, progress));
        return std::vector<uint16_t>(document.Labels.Data.get(),
                                     document.Labels.Data.get() + document.Labels.Count());
    };
    const std::vector<uint16_t> labels = labelsOf(analysed);
    const std::string list = ReadFileBytes(dir.File("analysed.TXT"));
    const std::string flatBytes = ReadFileBytes(flat);

    const RunResult result = Cli({"background", analysed, flat, broken, "--", fresh});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, analysed + ": background removed\n" + fresh + ": background removed\n");
    EXPECT_TRUE(Contains(result.Err, flat + ": " + Shown(NoBackgroundSamplesKey) + "\n"))
        << result.Err;
    EXPECT_TRUE(Contains(result.Err, "File " + broken + " " + Shown("BildNichtLesbar")))
        << result.Err;

    for (const auto& [path, gel] : {std::pair{analysed, &analysedGel}, {fresh, &freshGel}}) {
        SCOPED_TRACE(path);
        TByteArray expected;
        expected.CopyFrom(*gel);
        ASSERT_EQ(RemoveBackground(expected), BackgroundResult::Removed);
        TByteArray saved;
        ASSERT_EQ(ReadBmp(path, saved), "");
        ASSERT_EQ(saved.Size(), expected.Size());
        EXPECT_TRUE(
            std::equal(saved.Data.get(), saved.Data.get() + saved.Size(), expected.Data.get()));
    }
    // The label map is kept as it was and its spots are measured on the new image; a gel
    // without an analysis gets the empty analysis saved.
    EXPECT_EQ(labelsOf(analysed), labels);
    EXPECT_NE(ReadFileBytes(dir.File("analysed.TXT")), list);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("fresh.SEG")));
    // What was left alone is not written.
    EXPECT_EQ(ReadFileBytes(flat), flatBytes);
    EXPECT_FALSE(std::filesystem::exists(dir.File("flat.SEG")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("broken.SEG")));

    const RunResult info = Cli({"info", analysed});
    EXPECT_TRUE(Contains(info.Out, "  Grey range : 0..255\n")) << info.Out;
    EXPECT_EQ(Cli({"background", "--sigma", analysed}).ExitCode, 2);
}

}  // namespace
}  // namespace gelmira
