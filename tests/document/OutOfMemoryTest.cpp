// Running out of memory refuses an image like any other reason: the document stays as it
// was. The tests limit the address space of a child process, so that an allocation fails
// for certain; under AddressSanitizer, whose shadow memory needs far more address space
// than any limit leaves, they are skipped.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/StringHashtable.h"
#include "document/BmpTestFiles.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::MakeBmpBytes;
using testing::ScriptedUserInterface;
using testing::TempDir;
using testing::WriteFileBytes;

using testing::AddressSanitizer;

// Lets the calling process map at most `headroom` bytes more than it has mapped now.
bool LimitAddressSpace(rlim_t headroom) {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    if (!(statm >> pages) || pages == 0) {
        return false;
    }
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit bound{limit, limit};
    return setrlimit(RLIMIT_AS, &bound) == 0;
}

// A valid bitmap of 65535 x 65535 pixels that takes almost no disk: the pixels are a hole
// in a sparse file. Reading it needs 4 GB for the raster and twice 8 GB for the label maps.
bool WriteHugeSparseBmp(const std::string& path) {
    std::string headers = MakeBmpBytes(1, 1, [](int, int) -> uint8_t { return 200; });
    headers.resize(1078);
    testing::PutU32(headers, 18, 65535);
    testing::PutU32(headers, 22, 65535);
    WriteFileBytes(path, headers);
    std::error_code error;
    std::filesystem::resize_file(path, 1078 + std::uintmax_t{65536} * 65535, error);
    return !error;
}

// Runs `check` in a child process and returns its exit code, -1 when it did not exit.
template <typename Check>
int InChild(Check check) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(OutOfMemory, AnImageTooLargeForTheMemoryIsRefusedAndTheOpenGelKept) {
    if (AddressSanitizer) {
        GTEST_SKIP() << "an address-space limit leaves AddressSanitizer no room";
    }
    TempDir dir;
    const std::string huge = dir.File("huge.bmp");
    if (!WriteHugeSparseBmp(huge)) {
        GTEST_SKIP() << "the file system has no sparse files";
    }
    const std::string small = dir.File("small.bmp");
    WriteFileBytes(small, MakeBmpBytes(7, 5, [](int x, int) -> uint8_t { return 100 + x; }));
    GelDocument document;
    ScriptedUserInterface ui;
    NoProgress progress;
    ASSERT_TRUE(document.Open(small, ui, progress));
    ui.Asked.clear();

    const int result = InChild([&] {
        if (!LimitAddressSpace(256 << 20)) {
            return 10;
        }
        if (document.Open(huge, ui, progress)) {
            return 11;
        }
        const std::vector<std::string> keys{"BildNichtLesbar", OutOfMemoryKey};
        if (ui.Asked.size() != 1 || ui.AskedKeys() != keys) {
            return 12;
        }
        const TStringHashtable noLanguage;
        if (ui.Asked[0].Text.Resolve(noLanguage) != "File " + huge + " \r\n") {
            return 13;
        }
        return document.Caption == small && document.ImgWidth() == 7 && document.ImgHeight() == 5 &&
                       document.ImageData.Pixel0(3, 0) == 103 && document.Labels.Count() == 35
                   ? 0
                   : 14;
    });
    EXPECT_EQ(result, 0);
}

TEST(OutOfMemory, AQuantificationWithoutMemoryKeepsTheAnalysisItHad) {
    if (AddressSanitizer) {
        GTEST_SKIP() << "an address-space limit leaves AddressSanitizer no room";
    }
    TempDir dir;
    const std::string path = dir.File("gel.bmp");
    // The detection's first working copy of this raster needs 1 MB.
    WriteFileBytes(path, MakeBmpBytes(1000, 1000, [](int x, int row) {
                       return static_cast<uint8_t>(200 - (x * 7 + row * 3) % 60);
                   }));
    GelDocument document;
    ScriptedUserInterface ui;
    testing::RecordingProgress progress;
    ASSERT_TRUE(document.Open(path, ui, progress));
    // An analysis the failed quantification must not touch.
    document.Labels.Item(10, 10) = 1;
    document.Spots.SpotX[1] = 10;
    document.Spots.SpotMW[1] = 45.5f;
    document.SpotCount = 1;
    document.QuantParams[SeparationParam] = 7;
    document.Modified = false;
    const TGeometry geometry = document.Geometry;
    const double lastChange = document.LastChange;

    const int result = InChild([&] {
        if (!LimitAddressSpace(256 << 10)) {
            return 10;
        }
        if (document.Quantisieren({12, 12, false}, progress) != DetectionResult::OutOfMemory) {
            return 11;
        }
        const bool kept = document.Labels.Item(10, 10) == 1 && document.Labels.Item(11, 10) == 0 &&
                          document.Spots.SpotX[1] == 10 && document.Spots.SpotMW[1] == 45.5f &&
                          document.SpotCount == 1 && document.QuantParams[SeparationParam] == 7 &&
                          document.Geometry == geometry && document.LastChange == lastChange &&
                          !document.Modified && document.SpotsValid;
        if (!kept) {
            return 12;
        }
        // The status line does not go on saying that the detection runs.
        return !progress.Statuses.empty() && progress.Statuses.back().Empty() ? 0 : 13;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace gelmira
