// Saving a gel as one set of image, analysis and spot list: a save stopped at any point, two
// processes saving the same gel, companions that are links, folders without write access.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/SaveSet.h"
#include "core/StringHashtable.h"
#include "document/BmpFile.h"
#include "document/BmpTestFiles.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "document/Unprivileged.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScriptedUserInterface;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr std::size_t SeparationAt = 51224 + 2 * 2;  // QuantParams[SeparationParam] in the SEG
constexpr std::size_t LastChangeAt = 16;

// The three files of a gel as bytes; the analysis without its LastChange date, which is
// today's date for every save.
struct GelFiles {
    std::string Image, Seg, List;

    static GelFiles Read(const std::string& image) {
        GelFiles files{ReadFileBytes(image), ReadFileBytes(SegFileName(image)),
                       ReadFileBytes(SpotListFileName(image))};
        if (files.Seg.size() >= LastChangeAt + 8) {
            files.Seg.replace(LastChangeAt, 8, 8, '\0');
        }
        return files;
    }
    void Write(const std::string& image) const {
        WriteFileBytes(image, Image);
        WriteFileBytes(SegFileName(image), Seg);
        WriteFileBytes(SpotListFileName(image), List);
    }
    bool operator==(const GelFiles&) const = default;
};

// Names in `folder` that start with a dot: temporary files, journal, lock.
std::vector<std::string> HiddenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') {
            names.push_back(name);
        }
    }
    return names;
}

// Opens `image`, analyses it with `settings` as the quantification command does, and
// darkens its first pixel, so that image and analysis both differ from the saved ones.
bool OpenAndAnalyse(GelDocument& document, const std::string& image,
                    const DetectionSettings& settings) {
    ScriptedUserInterface ui;
    NoProgress progress;
    if (!document.Open(image, ui, progress) ||
        document.Quantisieren(settings, progress) != DetectionResult::Completed) {
        return false;
    }
    document.SetReferencePixels();
    document.ImageData.Pixel(1, 1) = 0;
    return true;
}

bool Save(GelDocument& document, const SaveStepHook& betweenSteps = {}) {
    ScriptedUserInterface ui;
    NoProgress progress;
    return document.Save(ui, progress, betweenSteps);
}

// A gel with an analysis (parameters 12, 12) already saved beside it.
class SavedGel : public ::testing::Test {
protected:
    void SetUp() override {
        image = dir.File("g.bmp");
        ASSERT_TRUE(SaveBmp(image, MakeDemoGel(150, 120)));
        GelDocument document;
        ASSERT_TRUE(OpenAndAnalyse(document, image, {12, 12, false}));
        document.ImageData.Pixel(1, 1) = 200;
        ASSERT_TRUE(Save(document));
        old = GelFiles::Read(image);
        ASSERT_FALSE(old.List.empty());
    }

    TempDir dir;
    std::string image;
    GelFiles old;
};

// The process saving the gel is killed between any two steps of the save. Until the set is
// recorded, the old files stay; after that, opening the gel finishes the save. Either way
// opening leaves the three files of one save and nothing hidden.
TEST_F(SavedGel, AKilledSaveLeavesTheOldFilesOrTheNewOnesOnceTheGelIsOpened) {
    const DetectionSettings changed{40, 12, true};
    fs::create_directory(dir.Path() / "reference");
    const std::string reference = dir.File("reference/g.bmp");
    old.Write(reference);
    {
        GelDocument document;
        ASSERT_TRUE(OpenAndAnalyse(document, reference, changed));
        ASSERT_TRUE(Save(document));
    }
    const GelFiles saved = GelFiles::Read(reference);
    ASSERT_NE(saved.Image, old.Image);
    ASSERT_NE(saved.Seg, old.Seg);
    ASSERT_NE(saved.List, old.List);

    // Steps: three files written, recorded, three renamed, completed.
    constexpr int Steps = 8;
    constexpr int Recorded = 3;
    for (int stop = 0; stop < Steps; ++stop) {
        SCOPED_TRACE("killed at step " + std::to_string(stop));
        const fs::path folder = dir.Path() / ("run" + std::to_string(stop));
        fs::create_directory(folder);
        const std::string gel = (folder / "g.bmp").string();
        old.Write(gel);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GelDocument document;
            if (!OpenAndAnalyse(document, gel, changed)) {
                _exit(1);
            }
            int step = 0;
            Save(document, [&](SaveStep) {
                if (step++ == stop) {
                    raise(SIGKILL);
                }
            });
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        GelDocument document;
        ScriptedUserInterface ui;
        NoProgress progress;
        ASSERT_TRUE(document.Open(gel, ui, progress));
        EXPECT_TRUE(GelFiles::Read(gel) == (stop < Recorded ? old : saved));
        EXPECT_EQ(HiddenFiles(folder), std::vector<std::string>{});
    }
}

// Two processes save the same gel again and again with different parameters, while a third
// reads it under the lock, as opening does. Every read sees the analysis and the spot list
// of one save, and each save succeeds.
TEST_F(SavedGel, TwoProcessesSavingOneGelNeverMixTheirFiles) {
    const DetectionSettings runs[] = {{5, 12, false}, {40, 12, true}};
    std::map<int, std::string> listOf;  // by separation parameter
    for (const DetectionSettings& run : runs) {
        const fs::path folder = dir.Path() / ("reference" + std::to_string(run.SeparationParam));
        fs::create_directory(folder);
        const std::string reference = (folder / "g.bmp").string();
        old.Write(reference);
        GelDocument document;
        ASSERT_TRUE(OpenAndAnalyse(document, reference, run));
        ASSERT_TRUE(Save(document));
        listOf[run.SeparationParam] = ReadFileBytes(SpotListFileName(reference));
    }
    ASSERT_NE(listOf[5], listOf[40]);

    constexpr int Saves = 15;
    std::vector<pid_t> children;
    for (const DetectionSettings& run : runs) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GelDocument document;
            if (!OpenAndAnalyse(document, image, run)) {
                _exit(1);
            }
            for (int i = 0; i < Saves; ++i) {
                if (!Save(document)) {
                    _exit(2);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }

    // Reads the set under the lock: the separation parameter of the analysis and whether
    // the spot list is the one of that analysis.
    const auto readConsistent = [&](int& separation) {
        SetLock lock;
        if (!lock.Acquire(image)) {
            return false;
        }
        const std::string seg = ReadFileBytes(SegFileName(image));
        const std::string list = ReadFileBytes(SpotListFileName(image));
        separation = seg.size() > SeparationAt ? testing::GetU16(seg, SeparationAt) : -1;
        if (separation == 12) {
            return list == old.List;
        }
        return listOf.count(separation) == 1 && list == listOf[separation];
    };
    int reads = 0;
    int mixed = 0;
    std::vector<int> statuses;
    for (pid_t child : children) {
        for (;;) {
            int separation = 0;
            ++reads;
            if (!readConsistent(separation)) {
                ++mixed;
            }
            int status = 0;
            const pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child) {
                statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                break;
            }
            if (done < 0) {
                statuses.push_back(-1);
                break;
            }
        }
    }
    EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    int separation = 0;
    EXPECT_TRUE(readConsistent(separation));
    EXPECT_TRUE(separation == 5 || separation == 40) << separation;
    EXPECT_EQ(ReadFileBytes(image).size(), old.Image.size());
    EXPECT_EQ(HiddenFiles(dir.Path()), std::vector<std::string>{});
}

// A companion planted as a link to a file elsewhere would make the save overwrite that file:
// the save is refused, saying which file and why, and nothing is written.
TEST_F(SavedGel, AnAnalysisOrSpotListThatIsALinkIsRefusedAndItsTargetKept) {
    fs::create_directory(dir.Path() / "other");
    const std::string notes = dir.File("other/notes.txt");
    for (const std::string& companion : {SegFileName(image), SpotListFileName(image)}) {
        SCOPED_TRACE(companion);
        old.Write(image);
        WriteFileBytes(notes, "notes");
        fs::remove(companion);
        fs::create_symlink("other/notes.txt", companion);

        GelDocument document;
        ScriptedUserInterface ui;
        NoProgress progress;
        ASSERT_TRUE(document.Open(image, ui, progress));
        ui.Asked.clear();
        document.ImageData.Pixel(1, 1) = 0;
        document.Modified = true;
        EXPECT_FALSE(document.Save(ui, progress));
        ASSERT_EQ(ui.Asked.size(), 1u);
        const TStringHashtable noLanguage;
        EXPECT_EQ(ui.Asked[0].Text.Resolve(noLanguage), "File " + companion + " \r\n");
        EXPECT_EQ(ui.Asked[0].Text.Keys(),
                  (std::vector<std::string>{"KannNichtErstelltWerden", "DateiIstSymlink"}));
        EXPECT_TRUE(document.Modified);

        EXPECT_EQ(ReadFileBytes(notes), "notes");
        EXPECT_TRUE(fs::is_symlink(companion));
        const GelFiles now = GelFiles::Read(image);
        EXPECT_TRUE(now.Image == old.Image);
        if (companion == SegFileName(image)) {
            EXPECT_TRUE(now.List == old.List);
        } else {
            EXPECT_TRUE(now.Seg == old.Seg);
        }
        EXPECT_EQ(HiddenFiles(dir.Path()), std::vector<std::string>{});
        fs::remove(companion);
    }
}

// The image itself may be a link, as a lab's shared picture folder often is: it is saved where
// the link points, and its analysis and spot list beside the name that was opened.
TEST_F(SavedGel, AnImageThatIsALinkIsSavedWhereItPointsWithTheAnalysisBesideTheLink) {
    fs::create_directory(dir.Path() / "pictures");
    fs::create_directory(dir.Path() / "gels");
    const std::string real = dir.File("pictures/scan.bmp");
    fs::rename(image, real);
    const std::string link = dir.File("gels/g.bmp");
    fs::create_symlink("../pictures/scan.bmp", link);
    GelDocument document;
    ASSERT_TRUE(OpenAndAnalyse(document, link, {40, 12, false}));
    ASSERT_TRUE(Save(document));
    EXPECT_TRUE(fs::is_symlink(link));
    TByteArray saved;
    ASSERT_EQ(ReadBmp(real, saved), "");
    EXPECT_EQ(saved.Pixel(1, 1), 0);
    EXPECT_EQ(testing::GetU16(ReadFileBytes(dir.File("gels/g.SEG")), SeparationAt), 40);
    EXPECT_TRUE(fs::is_regular_file(dir.File("gels/g.TXT")));
    EXPECT_FALSE(fs::exists(dir.File("pictures/scan.SEG")));
    EXPECT_EQ(HiddenFiles(dir.Path() / "gels"), std::vector<std::string>{});
    EXPECT_EQ(HiddenFiles(dir.Path() / "pictures"), std::vector<std::string>{});
}

// Without write access to the folder no lock can be taken: the gel still opens with its
// analysis, and only saving is refused.
TEST_F(SavedGel, AGelInAFolderWithoutWriteAccessStillOpens) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const int result = testing::RunUnprivileged([&] {
        GelDocument document;
        ScriptedUserInterface ui;
        NoProgress progress;
        if (!document.Open(image, ui, progress) || !ui.Asked.empty() ||
            document.ExistingSpots() == 0) {
            return 1;
        }
        document.Modified = true;
        return document.Save(ui, progress) ? 2 : 0;
    });
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(GelFiles::Read(image) == old);
}

}  // namespace
}  // namespace gelmira
