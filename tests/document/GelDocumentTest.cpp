/*
 * Tests how GelDocument opens, processes changes, counts spots, saves and answers close queries,
 * using small bitmaps in temporary folders. The OpenedGel fixture writes the 5 x 4 Ramp gel and
 * opens it, so each of its tests starts from a freshly opened document that has no segmentation
 * file. ScriptedUserInterface records each question and answers from a script, and
 * RecordingProgress records status texts. Failed saves are forced with a missing folder, a
 * directory as the target, or a file size limit in a forked child.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Dates.h"
#include "core/StringHashtable.h"
#include "document/BmpTestFiles.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::MakeBmpBytes;
using testing::ReadFileBytes;
using testing::RecordingProgress;
using testing::ScriptedUserInterface;
using testing::TempDir;
using testing::WriteFileBytes;

// Files in `dir` other than `keep`: a save must not leave temporary files behind.
std::vector<std::string> OtherFiles(const std::filesystem::path& dir, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != keep) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// A 5 x 4 gel whose pixels run from 17 to 200; the pad bytes (3 per row) are 0 and
// must not count as grey values.
uint8_t Ramp(int x, int row) {
    // Index x + 5 * row runs from 0 to 19, so index 0 gives 17 and index 19 gives 17 + 183 = 200;
    // the division rounds down, so index 1 gives 26.
    return static_cast<uint8_t>(17 + (x + 5 * row) * 183 / 19);
}

class OpenedGel : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.File("gel.bmp");
        WriteFileBytes(path, MakeBmpBytes(5, 4, Ramp));
        // A failed ASSERT in SetUp skips the test body.
        ASSERT_TRUE(document.Open(path, ui, progress));
    }

    TempDir dir;
    std::string path;
    GelDocument document;
    ScriptedUserInterface ui;
    RecordingProgress progress;
};

TEST_F(OpenedGel, GreyRangeCoversPixelsOnly) {
    // The pad bytes are 0, so a minimum of 17 shows that they were skipped.
    EXPECT_EQ(document.GreyMin, 17);
    EXPECT_EQ(document.GreyMax, 200);
}

TEST_F(OpenedGel, ReopeningStartsTheGreyRangeAfresh) {
    // An all-90 picture must give 90..90, not a range merged with the earlier 17..200.
    WriteFileBytes(path, MakeBmpBytes(3, 2, [](int, int) -> uint8_t { return 90; }));
    ASSERT_TRUE(document.Open(path, ui, progress));
    EXPECT_EQ(document.GreyMin, 90);
    EXPECT_EQ(document.GreyMax, 90);
}

TEST_F(OpenedGel, WithoutSegmentationFileTheAnalysisIsEmpty) {
    // Leave traces of an earlier analysis that the opening must wipe.
    document.Spots.SpotX[5] = 3;
    document.Spots.SpotMW[9] = 1.5f;
    document.QuantParams[SeparationParam] = 7;
    document.Geometry[PixelArea] = 0.25f;
    document.Comment[0] = 'x';
    document.UndoValid = true;
    document.Modified = false;
    document.SpotsValid = false;
    // Cleared so that only the questions from this Open are checked.
    ui.Asked.clear();
    ASSERT_TRUE(document.Open(path, ui, progress));

    // No SEG file was written beside the picture, so the only message is that it cannot be opened.
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"KannNichtGeöffnetWerden"});
    EXPECT_EQ(document.Caption, path);
    EXPECT_TRUE(std::all_of(document.Labels.Data.get(),
                            document.Labels.Data.get() + document.Labels.Count(),
                            [](uint16_t label) { return label == 0; }));
    EXPECT_EQ(document.Spots.SpotX[5], 0);
    EXPECT_EQ(document.Spots.SpotMW[9], 0.0f);
    EXPECT_EQ(document.QuantParams, TQuantParams{});
    TGeometry expected{};
    // The region spans the whole picture in 0-based coordinates.
    expected[RegionY1] = 3.0f;  // height - 1
    expected[RegionX1] = 4.0f;  // width - 1
    EXPECT_EQ(document.Geometry, expected);
    EXPECT_EQ(document.Comment, (std::array<char, CommentSize>{}));
    EXPECT_EQ(document.CreationDate, Today());
    EXPECT_EQ(document.LastChange, Today());
    EXPECT_EQ(document.SpotCount, 0);
    EXPECT_EQ(document.ExistingSpots(), 0);
    // A fresh empty analysis counts as an unsaved change, with a valid table and nothing to undo.
    EXPECT_TRUE(document.Modified);
    EXPECT_TRUE(document.SpotsValid);
    EXPECT_FALSE(document.UndoValid);
}

TEST_F(OpenedGel, CalcChangesRecomputesOnlyAStaleTable) {
    document.Modified = false;
    document.LastChange = 0.0;
    // False marks the spot table as stale, which is what makes CalcChanges do its work.
    document.SpotsValid = false;
    document.CalcChanges(progress);
    EXPECT_TRUE(document.SpotsValid);
    EXPECT_TRUE(document.Modified);
    EXPECT_EQ(document.LastChange, Today());
    // One status names the work, and a second, empty status clears it.
    ASSERT_EQ(progress.Statuses.size(), 2u);
    EXPECT_EQ(progress.Statuses[0].Keys(), std::vector<std::string>{"BearbeiteÄnderungen"});
    EXPECT_TRUE(progress.Statuses[1].Empty());

    document.Modified = false;
    // With the table already valid, nothing is done: Modified stays false and no status is added.
    document.CalcChanges(progress);
    EXPECT_FALSE(document.Modified);
    EXPECT_EQ(progress.Statuses.size(), 2u);
}

TEST_F(OpenedGel, ExistingSpotsCountsPositiveReferencePointsUpToSpotCount) {
    document.SpotCount = 5;
    document.Spots.SpotX[1] = 3;
    document.Spots.SpotX[3] = -1;
    document.Spots.SpotX[5] = 9;
    document.Spots.SpotX[6] = 4;  // beyond SpotCount
    // Spots 1 and 5 count: the check runs up to and including SpotCount. Spot 3 has a negative
    // point and spot 6 lies beyond the count.
    EXPECT_EQ(document.ExistingSpots(), 2);
}

// A save that fails must tell the user, keep the document modified and leave the old
// file exactly as it was, without temporary files.
TEST_F(OpenedGel, SaveIntoMissingDirectoryOrOverADirectoryFails) {
    const std::string old = ReadFileBytes(path);
    std::filesystem::create_directory(dir.File("sub"));
    // A file in a folder that does not exist, and a name that is already a directory.
    const std::string targets[] = {dir.File("missing/gel.bmp"), dir.File("sub")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        ui.Asked.clear();
        document.Caption = target;
        document.Modified = true;
        EXPECT_FALSE(document.Save(ui, progress));
        EXPECT_TRUE(document.Modified);
        ASSERT_EQ(ui.Asked.size(), 1u);
        const TStringHashtable noLanguage;
        // Resolving against an empty table gives the built-in texts, with the target path inside
        // the message.
        EXPECT_EQ(ui.Asked[0].Title.Resolve(noLanguage), "Info");
        EXPECT_EQ(ui.Asked[0].Text.Resolve(noLanguage), "File " + target + " ");
        EXPECT_EQ(ui.Asked[0].Text.Keys(), std::vector<std::string>{"KannNichtErstelltWerden"});
        EXPECT_EQ(ui.Asked[0].ButtonSet, Buttons::Ok);
        EXPECT_EQ(ui.Asked[0].IconKind, Icon::Information);
    }
    // The failed save neither replaced the directory nor wrote into it.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("sub")));
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(OtherFiles(dir.Path(), "gel.bmp"), std::vector<std::string>{"sub"});
}

TEST(GelDocument, SaveThatRunsOutOfSpaceKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("gel.bmp");
    // 200 x 100 pixels plus the 1078-byte header exceed the 4096-byte limit set below, so the save
    // must fail partway.
    const auto pixel = [](int x, int row) { return static_cast<uint8_t>(x ^ row); };
    WriteFileBytes(path, MakeBmpBytes(200, 100, pixel));
    const std::string old = ReadFileBytes(path);

    // The file size limit applies to the child only; writing past it fails with EFBIG
    // like a full disk does.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GelDocument document;
        ScriptedUserInterface ui;
        NoProgress progress;
        if (!document.Open(path, ui, progress)) {
            _exit(10);
        }
        ui.Asked.clear();
        document.ImageData.Pixel(1, 1) = 0;  // the change that must not reach the file
        // Ignoring SIGXFSZ makes a write past the limit return an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = document.Save(ui, progress);
        const bool told = ui.AskedKeys() == std::vector<std::string>{"KannNichtErstelltWerden"};
        // Each exit code names the first failed check: 10 open, 11 saved anyway, 12 no message, 13
        // Modified cleared; 0 means all passed.
        _exit(saved ? 11 : !told ? 12 : !document.Modified ? 13 : 0);
    }
    int status = 0;
    // The parent checks that the old file is intact only after the child has finished.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ReadFileBytes(path) == old);
    EXPECT_TRUE(OtherFiles(dir.Path(), "gel.bmp").empty());
}

// One close scenario: the document state, the scripted answers, whether the save is made to fail,
// and the expected outcome.
struct CloseCase {
    const char* Name;
    bool Modified;
    bool SpotsValid;
    bool InMatchset;
    std::vector<Answer> Answers;
    bool SaveFails;
    bool Closes;
    bool Asks;
    bool Saves;
};

class CloseQuery : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseQuery, AsksAboutUnsavedChanges) {
    const CloseCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("gel.bmp");
    WriteFileBytes(path, MakeBmpBytes(5, 4, Ramp));
    GelDocument document;
    ScriptedUserInterface ui;
    NoProgress progress;
    ASSERT_TRUE(document.Open(path, ui, progress));
    ui.Asked.clear();
    // Changed only in memory; reopening the file later shows whether a save wrote it.
    document.ImageData.Pixel(1, 1) = 3;  // visible in the file only after a save
    document.Modified = c.Modified;
    document.SpotsValid = c.SpotsValid;
    if (c.SaveFails) {
        std::filesystem::create_directory(dir.File("sub"));
        // A directory as the caption makes any save fail.
        document.Caption = dir.File("sub");
    }
    // Answers are given in order, one for each question asked.
    ui.Script.assign(c.Answers.begin(), c.Answers.end());

    EXPECT_EQ(document.CloseQuery(ui, progress, c.InMatchset), c.Closes);

    if (c.Asks) {
        ASSERT_FALSE(ui.Asked.empty());
        const TStringHashtable noLanguage;
        EXPECT_EQ(ui.Asked[0].Title.Resolve(noLanguage), document.Caption);
        EXPECT_EQ(ui.Asked[0].Text.Keys(), std::vector<std::string>{"SollÄnderungenSpeichern"});
        EXPECT_EQ(ui.Asked[0].ButtonSet, Buttons::YesNoCancel);
        EXPECT_EQ(ui.Asked[0].IconKind, Icon::Question);
    } else {
        EXPECT_TRUE(ui.Asked.empty());
    }
    GelDocument reread;
    ScriptedUserInterface rereadUi;
    ASSERT_TRUE(reread.Open(path, rereadUi, progress));
    // The pixel is 3 in the file only if CloseQuery saved.
    EXPECT_EQ(reread.ImageData.Pixel(1, 1) == 3, c.Saves);
    if (c.Saves) {
        EXPECT_FALSE(document.Modified);
        // A successful save leaves the document unmodified with a valid table, even when the table
        // was stale before.
        EXPECT_TRUE(document.SpotsValid);
    }
    if (c.SaveFails) {
        EXPECT_EQ(ui.AskedKeys(),
                  (std::vector<std::string>{"SollÄnderungenSpeichern", "KannNichtErstelltWerden"}));
        EXPECT_TRUE(document.Modified);
    }
}

const CloseCase CloseCases[] = {
    // name, modified, valid, matchset, answers, save fails, closes, asks, saves
    {"UnchangedClosesSilently", false, true, false, {}, false, true, false, false},
    {"ModifiedNo", true, true, false, {Answer::No}, false, true, true, false},
    {"StaleTableAsks", false, false, false, {Answer::No}, false, true, true, false},
    {"CancelKeepsOpen", true, true, false, {Answer::Cancel}, false, false, true, false},
    {"YesSavesAndCloses", true, false, false, {Answer::Yes}, false, true, true, true},
    {"FailedSaveKeepsOpen", true, true, false, {Answer::Yes}, true, false, true, false},
    {"MatchsetAsksNothing", true, false, true, {}, false, true, false, false},
};

// Each case's Name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Cases, CloseQuery, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace gelmira
