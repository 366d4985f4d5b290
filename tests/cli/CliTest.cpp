/*
 * Runs the command-line tool as a separate program through Cli or RunProgram and checks its exit
 * code, standard output and standard error for the info, demo, quantify, spots, rotate and usage
 * paths. Each test builds its gels in a TempDir, either as bitmaps saved from MakeDemoGel or as
 * raw bytes from MakeBmpBytes that can be damaged on purpose. It then compares the companion files
 * beside them, the .SEG analysis and the .TXT spot list, byte for byte. Messages are matched
 * through Shown rather than as literal text. The exit codes checked here are 0 for success, 1 when
 * a file failed while the others were still handled, and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include "cli/CliRun.h"
#include "core/Dates.h"
#include "document/BmpFile.h"
#include "document/BmpTestFiles.h"
#include "document/DemoGel.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::Cli;
using testing::Contains;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::Shown;
using testing::TempDir;
using testing::WriteFileBytes;

// Formats a date value as YYYY-MM-DD through CivilFromDate to build the expected Created and
// Changed lines; 16 characters hold the ten of a four-digit year date plus the terminator.
std::string IsoDate(double date) {
    const CivilDate day = CivilFromDate(date);
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    return text;
}

TEST(CliInfo, PrintsSizeGreyRangeAndSpotsOfAGel) {
    TempDir dir;
    const std::string path = dir.File("gel_small.bmp");
    const TByteArray gel = MakeDemoGel(321, 256);
    // 255 - row flips the rows: row 0 takes gel row 255 and row 255 takes gel row 0.
    WriteFileBytes(path, testing::MakeBmpBytes(321, 256, [&gel](int x, int row) {
                       return gel.Pixel0(x, 255 - row);
                   }));
    // The grey range straight from the file: 256 rows of 324 bytes, 321 of them pixels.
    const std::string bytes = ReadFileBytes(path);
    // 1078 bytes of headers and a 256-entry palette (14 + 40 + 256 * 4), then 256 rows each padded
    // from 321 to 324 bytes, a multiple of four: 1078 + 82944 = 84022.
    ASSERT_EQ(bytes.size(), 1078u + 324u * 256u);
    int low = 255;
    int high = 0;
    for (int row = 0; row < 256; ++row) {
        for (int x = 0; x < 321; ++x) {
            // Only the first 321 bytes of a row are read, so the three pad bytes cannot pull the
            // minimum down.
            const int grey = static_cast<uint8_t>(bytes[1078 + row * 324 + x]);
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
    }

    const RunResult result = Cli({"info", path});
    // Both dates are expected to be the day of the run, in the format IsoDate gives.
    const std::string today = IsoDate(Today());
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, path +
                              "\n"
                              "  Width      : 321 Pixel\n"
                              "  Height     : 256 Pixel\n"
                              "  Grey range : " +
                              std::to_string(low) + ".." + std::to_string(high) +
                              "\n"
                              "  Created    : " +
                              today +
                              "\n"
                              "  Changed    : " +
                              today +
                              "\n"
                              "  Segmented  : no\n"
                              "  Spots found: 0\n"
                              "  SpotCount  : 0\n");
    // A gel that was never analysed has no segmentation file: that is not worth a message.
    EXPECT_EQ(result.Err, "");
}

TEST(CliInfo, ReportsRefusedImagesAndGoesOn) {
    TempDir dir;
    std::string broken = testing::MakeBmpBytes(4, 4, [](int, int) -> uint8_t { return 9; });
    // Offset 28 of the bitmap info header is the bits per pixel; 4 instead of 8 gives a file the
    // tool refuses with BmpNicht8Bit.
    testing::PutU16(broken, 28, 4);
    WriteFileBytes(dir.File("broken.bmp"), broken);
    WriteFileBytes(dir.File("good.bmp"),
                   testing::MakeBmpBytes(3, 2, [](int x, int) -> uint8_t { return 50 + x; }));
    const std::string missing = dir.File("missing.bmp");

    // The broken and the missing file come before the good one, so its output shows the command
    // goes on after a failure; a single failure is enough for exit code 1.
    const RunResult result = Cli({"info", dir.File("broken.bmp"), missing, dir.File("good.bmp")});
    EXPECT_EQ(result.ExitCode, 1);
    const std::string unreadable = Shown("BildNichtLesbar");
    // A refusal is the path and the unreadable message, then the reason on its own line.
    EXPECT_TRUE(Contains(result.Err, "Gelmira: File " + dir.File("broken.bmp") + " " + unreadable +
                                         "\n" + Shown("BmpNicht8Bit") + "\n"))
        << result.Err;
    EXPECT_TRUE(Contains(result.Err, "File " + missing + " " + unreadable + "\n" +
                                         Shown("KannDateiNichtLesen") + "\n"))
        << result.Err;
    EXPECT_TRUE(Contains(result.Out, dir.File("good.bmp") + "\n  Width      : 3 Pixel\n"));
    // The good file's pixels are 50 + x for x = 0, 1, 2, so the range is 50..52.
    EXPECT_TRUE(Contains(result.Out, "  Grey range : 50..52\n"));
    // Nothing of a refused file reaches standard output, not even its name.
    EXPECT_FALSE(Contains(result.Out, "broken.bmp"));
}

TEST(CliInfo, WithoutLanguageFileTheKeysAreShown) {
    TempDir dir;
    const std::string copy = dir.File("gelmira-cli");
    // GELMIRA_CLI names the built tool; the copy sits alone in a temporary folder, so it runs
    // without a language file beside it.
    std::filesystem::copy_file(GELMIRA_CLI, copy);
    // The owner's execute bit is added so the copy can be started.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const RunResult result = RunProgram(copy, {"info", dir.File("none.bmp")});
    EXPECT_EQ(result.ExitCode, 1);
    // With no texts the raw keys are printed, the reason still on its own line.
    EXPECT_TRUE(Contains(result.Err, "BildNichtLesbar\nKannDateiNichtLesen\n")) << result.Err;
}

TEST(CliDemo, WritesTheDemoGelAsAReadableBitmap) {
    TempDir dir;
    const std::string path = dir.File("demo.bmp");
    const RunResult result = Cli({"demo", path});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;

    TByteArray read;
    ASSERT_EQ(ReadBmp(path, read), "");
    EXPECT_EQ(read.Width, 600);
    EXPECT_EQ(read.Height, 500);
    // The expected bytes are SaveBmp's output for the default demo gel, so demo must write exactly
    // those bytes.
    ASSERT_TRUE(SaveBmp(dir.File("expected.bmp"), MakeDemoGel()));
    EXPECT_TRUE(ReadFileBytes(path) == ReadFileBytes(dir.File("expected.bmp")));
}

TEST(CliDemo, UnwritableTargetFails) {
    TempDir dir;
    // The folder "missing" does not exist, so the file cannot be created there.
    const RunResult result = Cli({"demo", dir.File("missing/demo.bmp")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Contains(result.Err, Shown("KannNichtErstelltWerden"))) << result.Err;
}

// Splits at each '\n'; text after the last newline is dropped, so "a\n\nb" gives {"a", ""} and an
// empty string gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string WithoutCr(std::string text) {
    // Removes every carriage return, so a file with CRLF line ends compares equal to output with
    // bare newlines.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// A line of quantify: "IMAGE: N spots, S.SS s".
struct ImageLine {
    std::string Image;
    // Stays -1 until ParseImageLine fills the line.
    int Spots = -1;
};

// Accepts only "IMAGE: N spots, S.SS s" and fills line only on success. For "a: 12 spots, 0.34 s"
// (19 characters) spots is 5 and colon 1, so number is substr(3, 2) = "12" and seconds is
// substr(13, 19 - 5 - 10) = "0.34"; the length drops both the eight characters of " spots, " and
// the closing " s".
bool ParseImageLine(const std::string& text, ImageLine& line) {
    const std::size_t spots = text.find(" spots, ");
    // rfind from spots takes the last ": " before the count, so a path that itself holds ": "
    // stays whole in Image.
    const std::size_t colon = text.rfind(": ", spots);
    if (spots == std::string::npos || colon == std::string::npos || !text.ends_with(" s")) {
        return false;
    }
    const std::string number = text.substr(colon + 2, spots - colon - 2);
    const std::string seconds = text.substr(spots + 8, text.size() - spots - 10);
    const auto digits = [](const std::string& part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.';
        });
    };
    // At least four characters with the point third from the end means exactly two characters
    // after the point, as in "0.34".
    if (!digits(number) || !digits(seconds) || seconds.size() < 4 ||
        seconds[seconds.size() - 3] != '.') {
        return false;
    }
    line.Image = text.substr(0, colon);
    // std::stoi reads the leading digits of number.
    line.Spots = std::stoi(number);
    return true;
}

// A folder as a lab has it: good gels, a file that is no bitmap, and a gel whose
// segmentation file is damaged. The good ones are analysed and saved whatever happens to
// the others; the damaged analysis is left for the user to look at.
TEST(CliQuantify, AFolderWithABrokenImageAndADamagedAnalysis) {
    TempDir dir;
    const std::string a = dir.File("a.bmp");
    const std::string b = dir.File("b.bmp");
    const std::string broken = dir.File("broken.bmp");
    const std::string kept = dir.File("kept.bmp");
    ASSERT_TRUE(SaveBmp(a, MakeDemoGel(240, 200)));
    ASSERT_TRUE(SaveBmp(b, MakeDemoGel(180, 160)));
    WriteFileBytes(broken, "BM but nothing else");
    ASSERT_TRUE(SaveBmp(kept, MakeDemoGel(120, 100)));
    // An eight-character header followed by 100 zero bytes; the tool refuses it for its size and
    // must leave it byte for byte as it was.
    const std::string damaged = "SEG1.01a" + std::string(100, '\0');
    WriteFileBytes(dir.File("kept.SEG"), damaged);
    const std::string imageA = ReadFileBytes(a);

    // -j 2 runs two workers, yet the lines for a and b must come in the order of the arguments.
    const RunResult result = Cli({"quantify", "-j", "2", a, broken, kept, b});
    EXPECT_EQ(result.ExitCode, 1);
    const std::vector<std::string> lines = Lines(result.Out);
    // Only a and b print a line; the broken image and the damaged analysis only write to standard
    // error.
    ASSERT_EQ(lines.size(), 2u) << result.Out;
    ImageLine line;
    ASSERT_TRUE(ParseImageLine(lines[0], line)) << lines[0];
    EXPECT_EQ(line.Image, a);
    const int spotsA = line.Spots;
    EXPECT_GT(spotsA, 5);
    ASSERT_TRUE(ParseImageLine(lines[1], line)) << lines[1];
    EXPECT_EQ(line.Image, b);

    EXPECT_TRUE(Contains(result.Err, "File " + broken + " " + Shown("BildNichtLesbar")))
        << result.Err;
    EXPECT_TRUE(Contains(result.Err, "File " + dir.File("kept.SEG") + " " +
                                         Shown("SegDateiUngültig") + "\n" +
                                         Shown("SegGrößeFalsch") + "\n"))
        << result.Err;
    // a succeeded, so its path appears in no message.
    EXPECT_FALSE(Contains(result.Err, a));
    EXPECT_TRUE(ReadFileBytes(dir.File("kept.SEG")) == damaged);
    // Neither refused gel gains an analysis or spot list.
    for (const char* name : {"broken.SEG", "broken.TXT", "kept.TXT"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    }

    // The pixels are never changed; the analysis is complete and listed.
    EXPECT_TRUE(ReadFileBytes(a) == imageA);
    const std::string segA = ReadFileBytes(dir.File("a.SEG"));
    // A fixed part of 51284 bytes plus two bytes per pixel: 51284 + 2 * 240 * 200 = 147284.
    EXPECT_EQ(segA.size(), 51284u + 2 * 240 * 200);
    const std::string listA = ReadFileBytes(dir.File("a.TXT"));
    // One header line plus one line per spot.
    EXPECT_EQ(Lines(WithoutCr(listA)).size(), static_cast<std::size_t>(spotsA) + 1);
    const RunResult spots = Cli({"spots", a});
    EXPECT_EQ(spots.ExitCode, 0) << spots.Err;
    // The spots command prints the saved list, with bare newlines.
    EXPECT_EQ(spots.Out, WithoutCr(listA));
    const RunResult info = Cli({"info", a});
    EXPECT_TRUE(
        Contains(info.Out, "  Segmented  : yes\n  Spots found: " + std::to_string(spotsA) + "\n"))
        << info.Out;

    // One image at a time gives the same files: the workers share nothing.
    const std::string segB = ReadFileBytes(dir.File("b.SEG"));
    // Reverse order and one worker must give the same bytes as the batch with two workers.
    const RunResult again = Cli({"quantify", b, a});
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_TRUE(ReadFileBytes(dir.File("a.SEG")) == segA);
    EXPECT_TRUE(ReadFileBytes(dir.File("b.SEG")) == segB);
    EXPECT_EQ(ReadFileBytes(dir.File("a.TXT")), listA);
}

TEST(CliQuantify, ParametersReachTheAnalysis) {
    TempDir dir;
    const std::string gel = dir.File("gel.bmp");
    ASSERT_TRUE(SaveBmp(gel, MakeDemoGel(150, 120)));
    // --streak takes no value; -j 8 with a single image is accepted.
    const RunResult result =
        Cli({"quantify", "--separation", "30", "--streak", "--area", "40", "-j", "8", gel});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const std::string seg = ReadFileBytes(dir.File("gel.SEG"));
    ASSERT_EQ(seg.size(), 51284u + 2 * 150 * 120);
    // The parameters are 16-bit words from offset 51224, inside the 51284-byte fixed part; word 2
    // holds the separation, word 3 the area, and word 7 is expected to be 1 with --streak given.
    EXPECT_EQ(testing::GetU16(seg, 51224 + 2 * 2), 30);  // SeparationParam
    EXPECT_EQ(testing::GetU16(seg, 51224 + 2 * 3), 40);  // AreaParam
    EXPECT_EQ(testing::GetU16(seg, 51224 + 2 * 7), 1);   // RegionSet
    const RunResult info = Cli({"info", gel});
    // info shows the parameters once the gel is segmented.
    EXPECT_TRUE(Contains(info.Out, "  Separation : 30\n  Area param : 40\n")) << info.Out;
}

// Images the detection cannot handle are reported and left without analysis files.
TEST(CliQuantify, ImagesTheDetectionRefuses) {
    struct Case {
        int Width, Height;
        const char* Key;
    };
    // The first size is expected to be too large and the second too small for the detection,
    // though both files are valid bitmaps.
    const Case cases[] = {{2001, 12, "BildZuGroßFürAnalyse"}, {8, 30, "BildZuKleinFürAnalyse"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        TempDir dir;
        const std::string gel = dir.File("gel.bmp");
        WriteFileBytes(gel, testing::MakeBmpBytes(c.Width, c.Height, [](int x, int row) {
                           // (x + row) % 50 runs 0..49, so the greys are 151..200 in diagonal
                           // stripes.
                           return static_cast<uint8_t>(200 - (x + row) % 50);
                       }));
        const RunResult result = Cli({"quantify", gel});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(Contains(result.Err, Shown(c.Key))) << result.Err;
        // In a batch the message must say which image it is about.
        EXPECT_TRUE(Contains(result.Err, gel + ": " + Shown(c.Key))) << result.Err;
        // A refused image gets neither analysis nor spot list.
        EXPECT_FALSE(std::filesystem::exists(dir.File("gel.SEG")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("gel.TXT")));
    }
}

TEST(CliSpots, WithoutAnalysisOnlyTheHeaderAndADamagedOneIsRefused) {
    TempDir dir;
    const std::string gel = dir.File("gel.bmp");
    ASSERT_TRUE(SaveBmp(gel, MakeDemoGel(40, 30)));
    // Without a .SEG file the list is only the tab-separated header, with exit 0 and nothing on
    // stderr.
    RunResult result = Cli({"spots", gel});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, "Spot #\tx\ty\tflg\tArea\tInten\tQuality\tPI\tMol.Wgt.\n");
    EXPECT_EQ(result.Err, "");

    // An analysis file of only eight header bytes is refused with SpotdatenAlt.
    WriteFileBytes(dir.File("gel.SEG"), "SEG9.99z");
    result = Cli({"spots", gel});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(Contains(result.Err, Shown("SpotdatenAlt"))) << result.Err;
    EXPECT_TRUE(Contains(result.Err, gel + ": " + Shown("SpotdatenAlt"))) << result.Err;

    // info still prints the gel's details as not segmented, but exits 1 for the refused analysis.
    result = Cli({"info", gel});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Contains(result.Out, "  Segmented  : no\n"));
    EXPECT_TRUE(Contains(result.Err, Shown("SpotdatenAlt"))) << result.Err;
}

TEST(CliUsage, HelpAndMistakes) {
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        bool UsageOnStdout;
    };
    // Only --help alone succeeds with usage on stdout. Every other row is a wrong command line
    // with exit 2 and usage on stderr: a missing or extra file, a separation of 0 or 1001, an area
    // that is not a whole number or is empty, an option with no value after it, zero workers, or
    // an unknown option or command.
    const Case cases[] = {
        {{"--help"}, 0, true},
        {{}, 2, false},
        {{"info"}, 2, false},
        {{"demo"}, 2, false},
        {{"demo", "a.bmp", "b.bmp"}, 2, false},
        {{"spots"}, 2, false},
        {{"spots", "a.bmp", "b.bmp"}, 2, false},
        {{"quantify"}, 2, false},
        {{"quantify", "--streak"}, 2, false},
        {{"quantify", "--separation", "0", "a.bmp"}, 2, false},
        {{"quantify", "--separation", "1001", "a.bmp"}, 2, false},
        {{"quantify", "--area", "12a", "a.bmp"}, 2, false},
        {{"quantify", "--area", "", "a.bmp"}, 2, false},
        {{"quantify", "a.bmp", "--area"}, 2, false},
        {{"quantify", "-j", "0", "a.bmp"}, 2, false},
        {{"quantify", "--fast", "a.bmp"}, 2, false},
        {{"edit"}, 2, false},
        {{"edit", "a.bmp"}, 2, false},
        {{"edit", "a.bmp", "edits.txt", "b.bmp"}, 2, false},
        {{"frobnicate"}, 2, false},
    };
    for (const Case& c : cases) {
        // The first argument labels a failing row.
        SCOPED_TRACE(c.Arguments.empty() ? "(none)" : c.Arguments[0]);
        const RunResult result = Cli(c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_TRUE(Contains(c.UsageOnStdout ? result.Out : result.Err, "Usage: gelmira-cli"));
    }
}

// Every command, also one added later, prints its own usage for --help and exits 0; the
// commands are taken from the tool's own list of them.
TEST(CliUsage, EveryCommandAnswersHelpWithItsUsage) {
    // The command list is read from the overall help, so a new command is tested without changing
    // this test.
    const RunResult overview = Cli({"--help"});
    ASSERT_EQ(overview.ExitCode, 0);
    std::vector<std::string> commands;
    for (const std::string& line : Lines(overview.Out)) {
        // Command lines are indented by exactly two spaces; deeper indents and options starting
        // with '-' are skipped. The name ends at the next space, or at the line's end when find
        // gives npos.
        if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ' && line[2] != '-') {
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    // The six commands named here must be in the list, so a broken parse cannot pass with an empty
    // one.
    for (const char* known : {"quantify", "info", "spots", "demo", "rotate", "edit"}) {
        EXPECT_NE(std::find(commands.begin(), commands.end(), known), commands.end()) << known;
    }
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // --help right after the command, --help after a file name, and "help COMMAND" must all
        // print that command's usage.
        const std::vector<std::vector<std::string>> asks = {
            {command, "--help"}, {command, "gel.bmp", "--help"}, {"help", command}};
        for (const auto& arguments : asks) {
            const RunResult result = Cli(arguments);
            EXPECT_EQ(result.ExitCode, 0);
            EXPECT_TRUE(result.Out.starts_with("Usage: gelmira-cli " + command + " ")) << result.Out;
            EXPECT_EQ(result.Err, "");
        }
        // A mistake shows the usage of the command that was meant: every command needs a
        // file to work on.
        const RunResult mistake = Cli({command});
        EXPECT_EQ(mistake.ExitCode, 2);
        EXPECT_TRUE(Contains(mistake.Err, "Usage: gelmira-cli " + command + " ")) << mistake.Err;
    }
    // After "--" it is a file name.
    const RunResult named = Cli({"info", "--", "--help"});
    EXPECT_EQ(named.ExitCode, 1);
    EXPECT_TRUE(Contains(named.Err, "File --help ")) << named.Err;
}

// A gel that was analysed, in the folder "gels", and a file elsewhere that no save of the
// gel may touch.
class AnalysedGel : public ::testing::Test {
protected:
    // Creates both folders, saves and quantifies a 150 x 120 gel, writes the outside file and
    // keeps the bytes of image, analysis and list; a test that calls it again removes both folders
    // first.
    void SetUp() override {
        std::filesystem::create_directory(dir.Path() / "gels");
        std::filesystem::create_directory(dir.Path() / "other");
        gel = dir.File("gels/g.bmp");
        seg = dir.File("gels/g.SEG");
        list = dir.File("gels/g.TXT");
        notes = dir.File("other/notes.txt");
        ASSERT_TRUE(SaveBmp(gel, MakeDemoGel(150, 120)));
        const RunResult first = Cli({"quantify", gel});
        ASSERT_EQ(first.ExitCode, 0) << first.Err;
        WriteFileBytes(notes, "notes");
        oldImage = ReadFileBytes(gel);
        oldSeg = ReadFileBytes(seg);
        oldList = ReadFileBytes(list);
    }

    // Names in "gels" that start with a dot: temporary files, journal, lock.
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "gels")) {
            // Collects names starting with '.'; the tests expect none after a failed save.
            if (entry.path().filename().string()[0] == '.') {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TempDir dir;
    // Paths of the gel, its analysis and spot list, and of the outside file no save may touch.
    std::string gel, seg, list, notes;
    // Contents right after the first quantify, compared with the files after a failed save.
    std::string oldImage, oldSeg, oldList;
};

// A companion that cannot be replaced, or must not be because it is a link to a file
// elsewhere, stops the save before anything is replaced: image, analysis and spot list stay
// as they were, and the message names the file and says why.
TEST_F(AnalysedGel, CompanionsThatCannotBeReplacedLeaveAllThreeFiles) {
    // Plant damages one companion after a fresh SetUp; SegIsPlanted says whether the message must
    // name the analysis or the list.
    struct Case {
        const char* Name;
        std::function<void()> Plant;
        bool SegIsPlanted;
        const char* ReasonKey;  // the line after "cannot be created", if any
    };
    const Case cases[] = {
        {"spot list is a folder",
         [this] {
             std::filesystem::remove(list);
             std::filesystem::create_directory(list);
         },
         false, nullptr},
        {"spot list is a link to a file elsewhere",
         [this] {
             std::filesystem::remove(list);
             std::filesystem::create_symlink("../other/notes.txt", list);
         },
         false, "DateiIstSymlink"},
        {"analysis is a link to a copy elsewhere",
         [this] {
             // The analysis is moved away and linked back, so its old bytes are still read through
             // seg.
             std::filesystem::rename(seg, dir.File("other/g.SEG"));
             std::filesystem::create_symlink("../other/g.SEG", seg);
         },
         true, "DateiIstSymlink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from scratch, so a plant from the case before cannot leak into this
        // one.
        std::filesystem::remove_all(dir.Path() / "gels");
        std::filesystem::remove_all(dir.Path() / "other");
        SetUp();
        c.Plant();
        const std::string failed = c.SegIsPlanted ? seg : list;

        // A new separation means the save would replace all three files if it went ahead.
        const RunResult result = Cli({"quantify", "--separation", "40", gel});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        std::string message = "File " + failed + " " + Shown("KannNichtErstelltWerden");
        if (c.ReasonKey != nullptr) {
            message += '\n';
            message += Shown(c.ReasonKey);
        }
        message += '\n';
        EXPECT_TRUE(Contains(result.Err, message)) << result.Err;
        EXPECT_TRUE(ReadFileBytes(gel) == oldImage);
        EXPECT_TRUE(ReadFileBytes(seg) == oldSeg);
        // The planted folder or link is still there, not replaced by a regular file.
        if (!c.SegIsPlanted) {
            EXPECT_TRUE(std::filesystem::is_symlink(list) || std::filesystem::is_directory(list));
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(seg));
            EXPECT_TRUE(ReadFileBytes(list) == oldList);
        }
        // The linked file keeps its text, and no dot-named temporary file is left in gels.
        EXPECT_EQ(ReadFileBytes(notes), "notes");
        EXPECT_EQ(Hidden(), std::vector<std::string>{});
    }
}

// Under a file size limit the save fails with EFBIG instead of killing the tool: the image
// fits, the analysis does not, and all three old files stay without temporary files.
TEST_F(AnalysedGel, AFileSizeLimitFailsTheSaveAndLeavesTheOldFiles) {
    // 150 x 120 gives 1078 + 152 * 120 = 19318 bytes of image, under the 40000-byte limit, and
    // 51284 + 36000 = 87284 bytes of analysis, over it.
    ASSERT_LT(oldImage.size(), 40000u);
    ASSERT_GT(oldSeg.size(), 40000u);
    // The setup handed to Cli restores the default SIGXFSZ action, which ends a process writing
    // past the limit, and caps file size at 40000 bytes; it returns false if the limit cannot be
    // set.
    const RunResult result = Cli({"quantify", "--separation", "40", gel}, [] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{40000, 40000};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Contains(result.Err, "File " + seg + " " + Shown("KannNichtErstelltWerden")))
        << result.Err;
    EXPECT_TRUE(ReadFileBytes(gel) == oldImage);
    EXPECT_TRUE(ReadFileBytes(seg) == oldSeg);
    EXPECT_TRUE(ReadFileBytes(list) == oldList);
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
}

// A valid but huge bitmap in a batch under a memory limit is refused with a message that
// names it, and the gels after it are still analysed.
TEST(CliQuantify, AnImageTooLargeForTheMemoryIsRefusedAndTheBatchGoesOn) {
    if (testing::AddressSanitizer) {
        GTEST_SKIP() << "an address-space limit leaves AddressSanitizer no room";
    }
    TempDir dir;
    const std::string huge = dir.File("huge.bmp");
    std::string headers = testing::MakeBmpBytes(1, 1, [](int, int) -> uint8_t { return 200; });
    // Only the headers and palette of a valid 1 x 1 bitmap are kept.
    headers.resize(1078);
    // Offsets 18 and 22 of the info header are width and height; 65535 each means rows padded to
    // 65536 bytes.
    testing::PutU32(headers, 18, 65535);
    testing::PutU32(headers, 22, 65535);
    WriteFileBytes(huge, headers);
    std::error_code error;
    // The pixels are a hole in a sparse file.
    std::filesystem::resize_file(huge, 1078 + std::uintmax_t{65536} * 65535, error);
    if (error) {
        GTEST_SKIP() << "the file system has no sparse files";
    }
    const std::string good = dir.File("good.bmp");
    ASSERT_TRUE(SaveBmp(good, MakeDemoGel(120, 100)));

    // Caps the address space at 1 << 30 bytes for the run.
    const RunResult result = Cli({"quantify", huge, good}, [] {
        const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        return setrlimit(RLIMIT_AS, &limit) == 0;
    });
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Contains(result.Err, "File " + huge + " " + Shown("BildNichtLesbar") + "\n" +
                                         Shown("ZuWenigSpeicher") + "\n"))
        << result.Err;
    ImageLine line;
    // The good gel's line is the first one, since the huge image prints nothing to stdout.
    ASSERT_TRUE(ParseImageLine(result.Out.substr(0, result.Out.find('\n')), line)) << result.Out;
    EXPECT_EQ(line.Image, good);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("good.SEG")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("huge.SEG")));
}

// The segmentation file without its two dates (bytes 8 to 23), which a save renews.
std::string SegWithoutDates(std::string seg) {
    // A shorter file is returned unchanged.
    if (seg.size() >= 24) {
        std::fill(seg.begin() + 8, seg.begin() + 24, '\0');
    }
    return seg;
}

// Turns that add up to nothing give back image, analysis and spot list of an analysed
// gel, dates aside; a refused image is reported and the other images are still turned.
TEST(CliRotate, TurnsThatAddUpToNothingGiveTheFilesBack) {
    TempDir dir;
    const std::string a = dir.File("a.bmp");
    const std::string b = dir.File("b.bmp");
    const std::string broken = dir.File("broken.bmp");
    ASSERT_TRUE(SaveBmp(a, MakeDemoGel(170, 130)));
    ASSERT_TRUE(SaveBmp(b, MakeDemoGel(90, 60)));
    WriteFileBytes(broken, "BM but nothing else");
    const RunResult quantified = Cli({"quantify", a});
    ASSERT_EQ(quantified.ExitCode, 0) << quantified.Err;
    const std::string imageA = ReadFileBytes(a);
    const std::string segA = SegWithoutDates(ReadFileBytes(dir.File("a.SEG")));
    const std::string listA = ReadFileBytes(dir.File("a.TXT"));

    // Each line gives the new size with width and height swapped: 170 x 130 becomes 130 x 170.
    const RunResult first = Cli({"rotate", "cw", a, broken, b});
    EXPECT_EQ(first.ExitCode, 1);
    EXPECT_EQ(first.Out, a + ": cw, now 130 x 170\n" + b + ": cw, now 60 x 90\n");
    EXPECT_TRUE(Contains(first.Err, "File " + broken + " " + Shown("BildNichtLesbar")))
        << first.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("broken.SEG")));
    // The turn must have changed the image.
    EXPECT_NE(ReadFileBytes(a), imageA);

    // Counting the first cw: i = 2 ends four cw turns, i = 4 adds a ccw and a cw, i = 6 two 180s,
    // i = 8 and i = 10 two mirrors each, so every even i from 2 is back at the start.
    const std::vector<std::vector<std::string>> rest = {
        {"cw"}, {"cw"}, {"cw"}, {"ccw"}, {"cw"}, {"180"}, {"180"},
        {"mirror-h"}, {"mirror-h"}, {"mirror-v"}, {"mirror-v"}};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const RunResult result = Cli({"rotate", rest[i][0], a});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        if (i % 2 == 0 && i >= 2) {  // back where it started
            SCOPED_TRACE(i);
            EXPECT_TRUE(ReadFileBytes(a) == imageA);
            EXPECT_TRUE(SegWithoutDates(ReadFileBytes(dir.File("a.SEG"))) == segA);
            EXPECT_EQ(ReadFileBytes(dir.File("a.TXT")), listA);
        }
    }
    // An unknown turn is a wrong command line, exit 2.
    EXPECT_EQ(Cli({"rotate", "sideways", a}).ExitCode, 2);
}

}  // namespace
}  // namespace gelmira
