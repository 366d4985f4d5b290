#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/StringHashtable.h"
#include "document/BmpFile.h"
#include "document/BmpTestFiles.h"
#include "document/DemoGel.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

struct RunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs `program` with `arguments`, its standard output and error going to files.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    TempDir capture;
    const std::string outPath = capture.File("out");
    const std::string errPath = capture.File("err");
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.ExitCode = WEXITSTATUS(status);
    }
    result.Out = ReadFileBytes(outPath);
    result.Err = ReadFileBytes(errPath);
    return result;
}

RunResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(GELMIRA_CLI, arguments);
}

// The text the tool shows for a key: the English text when the language file is there,
// the key itself otherwise.
std::string Shown(const std::string& key) {
    TStringHashtable english;
    LoadLanguage(english, GELMIRA_RUNTIME_DIR "/Gelmira-EN.txt");
    const std::string text = english.Lookup(key);
    return text.empty() ? key : text;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CliInfo, PrintsSizeGreyRangeAndSpotsOfAFixture) {
    const std::string path = GELMIRA_FIXTURES "/gel_small.bmp";
    // The grey range straight from the file: 256 rows of 324 bytes, 321 of them pixels.
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 1078u + 324u * 256u);
    int low = 255;
    int high = 0;
    for (int row = 0; row < 256; ++row) {
        for (int x = 0; x < 321; ++x) {
            const int grey = static_cast<uint8_t>(bytes[1078 + row * 324 + x]);
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
    }

    const RunResult result = Cli({"info", path});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, path +
                              "\n"
                              "  Width      : 321 Pixel\n"
                              "  Height     : 256 Pixel\n"
                              "  Grey range : " +
                              std::to_string(low) + ".." + std::to_string(high) +
                              "\n"
                              "  Segmented  : no\n"
                              "  Spots      : 0\n"
                              "  SpotCount  : 0\n");
    EXPECT_EQ(result.Err, "");
}

TEST(CliInfo, ReportsRefusedImagesAndGoesOn) {
    TempDir dir;
    std::string broken = testing::MakeBmpBytes(4, 4, [](int, int) -> uint8_t { return 9; });
    testing::PutU16(broken, 28, 4);
    WriteFileBytes(dir.File("broken.bmp"), broken);
    WriteFileBytes(dir.File("good.bmp"),
                   testing::MakeBmpBytes(3, 2, [](int x, int) -> uint8_t { return 50 + x; }));
    const std::string missing = dir.File("missing.bmp");

    const RunResult result = Cli({"info", dir.File("broken.bmp"), missing, dir.File("good.bmp")});
    EXPECT_EQ(result.ExitCode, 1);
    const std::string unreadable = Shown("BildNichtLesbar");
    EXPECT_TRUE(Contains(result.Err, "Gelmira: File " + dir.File("broken.bmp") + " " + unreadable +
                                         "\n" + Shown("BmpNicht8Bit") + "\n"))
        << result.Err;
    EXPECT_TRUE(Contains(result.Err, "File " + missing + " " + unreadable + "\n" +
                                         Shown("KannDateiNichtLesen") + "\n"))
        << result.Err;
    EXPECT_TRUE(Contains(result.Out, dir.File("good.bmp") + "\n  Width      : 3 Pixel\n"));
    EXPECT_TRUE(Contains(result.Out, "  Grey range : 50..52\n"));
    EXPECT_FALSE(Contains(result.Out, "broken.bmp"));
}

TEST(CliInfo, WithoutLanguageFileTheKeysAreShown) {
    TempDir dir;
    const std::string copy = dir.File("gelmira-cli");
    std::filesystem::copy_file(GELMIRA_CLI, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const RunResult result = RunProgram(copy, {"info", dir.File("none.bmp")});
    EXPECT_EQ(result.ExitCode, 1);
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
    ASSERT_TRUE(SaveBmp(dir.File("expected.bmp"), MakeDemoGel()));
    EXPECT_TRUE(ReadFileBytes(path) == ReadFileBytes(dir.File("expected.bmp")));
}

TEST(CliDemo, UnwritableTargetFails) {
    TempDir dir;
    const RunResult result = Cli({"demo", dir.File("missing/demo.bmp")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Contains(result.Err, Shown("KannNichtErstelltWerden"))) << result.Err;
}

TEST(CliUsage, HelpAndMistakes) {
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        bool UsageOnStdout;
    };
    const Case cases[] = {
        {{"--help"}, 0, true},
        {{}, 2, false},
        {{"info"}, 2, false},
        {{"demo"}, 2, false},
        {{"demo", "a.bmp", "b.bmp"}, 2, false},
        {{"frobnicate"}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.empty() ? "(none)" : c.Arguments[0]);
        const RunResult result = Cli(c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_TRUE(Contains(c.UsageOnStdout ? result.Out : result.Err, "Usage: gelmira-cli"));
    }
}

}  // namespace
}  // namespace gelmira
