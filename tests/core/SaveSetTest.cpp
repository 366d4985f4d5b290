#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/SaveSet.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Three plain files stand for a gel's image, analysis and spot list in the folder "gels";
// "other" is a folder beside it that no save of the gel may touch.
class SaveSetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir.Path() / "gels");
        fs::create_directory(dir.Path() / "other");
        image = dir.File("gels/g.bmp");
        seg = dir.File("gels/g.SEG");
        list = dir.File("gels/g.TXT");
        notes = dir.File("other/notes.txt");
        WriteFileBytes(image, "old image");
        WriteFileBytes(seg, "old analysis");
        WriteFileBytes(list, "old list");
        WriteFileBytes(notes, "notes");
    }

    std::vector<SetFile> Files() const { return {{image, true}, {seg, false}, {list, false}}; }

    // Names in "gels" that start with a dot: temporary files, journal, lock.
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "gels")) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.') {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void ExpectOldFiles() const {
        EXPECT_EQ(ReadFileBytes(image), "old image");
        EXPECT_EQ(ReadFileBytes(seg), "old analysis");
        EXPECT_EQ(ReadFileBytes(list), "old list");
        EXPECT_EQ(ReadFileBytes(notes), "notes");
    }

    TempDir dir;
    std::string image, seg, list, notes;
};

TEST_F(SaveSetFiles, CommitReplacesEveryFileAndLeavesNothingHidden) {
    std::vector<SaveStep> steps;
    SaveSet set(Files(), [&](SaveStep step) {
        steps.push_back(step);
        if (step == SaveStep::Recorded) {
            // The journal is there, and no file is replaced yet.
            EXPECT_TRUE(fs::exists(JournalPath(image)));
            EXPECT_EQ(ReadFileBytes(image), "old image");
        }
    });
    ASSERT_TRUE(set.Lock());
    const char* contents[] = {"new image", "new analysis", "new list"};
    for (std::size_t i = 0; i < 3; ++i) {
        AtomicFile* file = set.Begin(i);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->BlockWrite(contents[i], std::char_traits<char>::length(contents[i])));
        ASSERT_TRUE(set.Finish(i));
    }
    EXPECT_EQ(ReadFileBytes(seg), "old analysis");
    ASSERT_TRUE(set.Commit());
    EXPECT_EQ(ReadFileBytes(image), "new image");
    EXPECT_EQ(ReadFileBytes(seg), "new analysis");
    EXPECT_EQ(ReadFileBytes(list), "new list");
    EXPECT_EQ(steps, (std::vector<SaveStep>{SaveStep::FileWritten, SaveStep::FileWritten,
                                            SaveStep::FileWritten, SaveStep::Recorded,
                                            SaveStep::FileRenamed, SaveStep::FileRenamed,
                                            SaveStep::FileRenamed, SaveStep::Completed}));
    // The lock file stays until the set is released.
    EXPECT_EQ(Hidden(), std::vector<std::string>{".g.bmp.lock"});
}

TEST_F(SaveSetFiles, AFileThatCannotBeReplacedStopsTheSetBeforeAnythingChanges) {
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::size_t FailedIndex;
        SaveSet::Failure Reason;
    };
    const Case cases[] = {
        {"analysis is a link",
         [&] {
             fs::remove(seg);
             fs::create_symlink("../other/notes.txt", seg);
         },
         1, SaveSet::Failure::Link},
        {"list is a folder",
         [&] {
             fs::remove(list);
             fs::create_directory(list);
         },
         2, SaveSet::Failure::CannotCreate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator(dir.Path() / "gels")) {
            fs::remove_all(entry.path());
        }
        SetUp();
        c.Prepare();
        const std::string before[] = {ReadFileBytes(image), ReadFileBytes(seg)};
        {
            SaveSet set(Files());
            ASSERT_TRUE(set.Lock());
            bool begun = true;
            for (std::size_t i = 0; i < 3 && begun; ++i) {
                AtomicFile* file = set.Begin(i);
                begun = file != nullptr && file->BlockWrite("new", 3) && set.Finish(i);
            }
            EXPECT_FALSE(begun);
            EXPECT_EQ(set.FailedFile(), Files()[c.FailedIndex].Path);
            EXPECT_EQ(set.Reason(), c.Reason);
        }
        EXPECT_EQ(ReadFileBytes(image), before[0]);
        EXPECT_EQ(ReadFileBytes(seg), before[1]);
        EXPECT_EQ(ReadFileBytes(notes), "notes");
        EXPECT_TRUE(Hidden().empty()) << Hidden()[0];
    }
}

// What a save left behind is judged by its journal alone: a journal that names exactly
// temporary files of the gel's files is finished, anything else is removed unread, and
// temporary files no valid journal names are removed. Only the first case is obeyed.
TEST_F(SaveSetFiles, JournalsAreObeyedOnlyWhenTheyNameTemporaryFilesOfTheSet) {
    const std::string header = "Gelmira save set\n";
    struct Case {
        const char* Name;
        std::string Journal;
        bool Obeyed;
        bool AsLink = false;
    };
    const Case cases[] = {
        // The image's temporary file is gone: it was renamed before the save stopped.
        {"valid", header + "0 .g.bmp.gone00\n1 .g.SEG.plant0\nend\n", true},
        {"path outside the folder", header + "1 ../other/notes.txt\nend\n", false},
        {"absolute path", header + "1 " + notes + "\nend\n", false},
        {"a file of the set", header + "1 g.TXT\nend\n", false},
        {"temporary file of another member", header + "0 .g.SEG.plant0\nend\n", false},
        {"index beyond the set", header + "3 .g.SEG.plant0\nend\n", false},
        {"index twice", header + "1 .g.SEG.plant0\n1 .g.SEG.plant0\nend\n", false},
        {"upper-case suffix", header + "1 .g.SEG.PLANT0\nend\n", false},
        {"zero byte in the name", header + "1 .g.SEG.plan" + std::string(2, '\0') + "\nend\n",
         false},
        {"no end", header + "1 .g.SEG.plant0\n", false},
        {"other header", "Gelmira save set 2\n1 .g.SEG.plant0\nend\n", false},
        {"no entry", header + "end\n", false},
        {"too long", header + "1 .g.SEG.plant0\n" + std::string(5000, '\n') + "end\n", false},
        {"link to a valid journal", header + "1 .g.SEG.plant0\nend\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator(dir.Path() / "gels")) {
            fs::remove_all(entry.path());
        }
        SetUp();
        const std::string& journal = c.Journal;
        WriteFileBytes(dir.File("gels/.g.SEG.plant0"), "planted analysis");
        WriteFileBytes(dir.File("gels/.g.TXT.stale1"), "stale list");
        // Hidden files that are no temporary file of the set stay.
        WriteFileBytes(dir.File("gels/.h.bmp.abc123"), "another gel's");
        WriteFileBytes(dir.File("gels/.g.bmp.abc1234"), "not ours");
        if (c.AsLink) {
            WriteFileBytes(dir.File("other/journal"), journal);
            fs::create_symlink("../other/journal", JournalPath(image));
        } else {
            WriteFileBytes(JournalPath(image), journal);
        }
        {
            SaveSet set(Files());
            ASSERT_TRUE(set.Lock());
        }
        EXPECT_EQ(ReadFileBytes(image), "old image");
        EXPECT_EQ(ReadFileBytes(seg), c.Obeyed ? "planted analysis" : "old analysis");
        EXPECT_EQ(ReadFileBytes(list), "old list");
        EXPECT_EQ(ReadFileBytes(notes), "notes");
        if (c.AsLink) {
            EXPECT_EQ(ReadFileBytes(dir.File("other/journal")), journal);
        }
        EXPECT_EQ(Hidden(), (std::vector<std::string>{".g.bmp.abc1234", ".h.bmp.abc123"}));
    }
}

// A journal whose file cannot be renamed yet stays, with its temporary files, for the next
// try; nothing it names is removed as stale meanwhile.
TEST_F(SaveSetFiles, ASetThatCannotBeFinishedYetKeepsItsJournal) {
    WriteFileBytes(dir.File("gels/.g.TXT.new000"), "new list");
    fs::remove(list);
    fs::create_directory(list);
    WriteFileBytes(JournalPath(image), "Gelmira save set\n2 .g.TXT.new000\nend\n");
    {
        SaveSet set(Files());
        ASSERT_TRUE(set.Lock());
    }
    EXPECT_TRUE(fs::is_regular_file(JournalPath(image)));
    EXPECT_EQ(ReadFileBytes(dir.File("gels/.g.TXT.new000")), "new list");

    fs::remove(list);
    {
        SaveSet set(Files());
        ASSERT_TRUE(set.Lock());
    }
    EXPECT_EQ(ReadFileBytes(list), "new list");
    EXPECT_TRUE(Hidden().empty());
}

// An image reached through a link is written where the link points; its temporary files
// there may belong to a save of that file under its own name, and are left alone.
TEST_F(SaveSetFiles, TemporaryFilesBesideALinkedImageAreNotOurs) {
    const std::string real = dir.File("other/g.bmp");
    fs::rename(image, real);
    fs::create_symlink("../other/g.bmp", image);
    WriteFileBytes(dir.File("other/.g.bmp.abc123"), "someone else's save");
    WriteFileBytes(dir.File("gels/.g.bmp.abc123"), "stale");
    {
        SaveSet set(Files());
        ASSERT_TRUE(set.Lock());
        AtomicFile* file = set.Begin(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(fs::path(file->TemporaryPath()).parent_path(), dir.Path() / "other");
        bool written = file->BlockWrite("new image", 9) && set.Finish(0);
        for (std::size_t i = 1; i < 3 && written; ++i) {
            file = set.Begin(i);
            written = file != nullptr && file->BlockWrite("new", 3) && set.Finish(i);
        }
        ASSERT_TRUE(written);
        ASSERT_TRUE(set.Commit());
    }
    EXPECT_TRUE(fs::is_symlink(image));
    EXPECT_EQ(ReadFileBytes(real), "new image");
    EXPECT_EQ(ReadFileBytes(seg), "new");
    EXPECT_EQ(ReadFileBytes(dir.File("other/.g.bmp.abc123")), "someone else's save");
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(SaveSetFiles, TheLockExcludesOthersAndItsFileGoesWithIt) {
    const std::string lockFile = dir.File("gels/.g.bmp.lock");
    // Another process tries the lock without waiting: 0 when it got it.
    const auto tryFromChild = [&] {
        const pid_t child = fork();
        if (child == 0) {
            const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT, 0666);
            _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
                   ? WEXITSTATUS(status)
                   : -1;
    };
    {
        SetLock lock;
        ASSERT_TRUE(lock.Acquire(image));
        EXPECT_TRUE(fs::is_regular_file(lockFile));
        EXPECT_EQ(tryFromChild(), 1);
    }
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_EQ(tryFromChild(), 0);
    fs::remove(lockFile);

    // A lock file planted as a link is not followed.
    fs::create_symlink("../other/notes.txt", lockFile);
    SetLock lock;
    EXPECT_FALSE(lock.Acquire(image));
    EXPECT_EQ(ReadFileBytes(notes), "notes");
}

}  // namespace
}  // namespace gelmira
