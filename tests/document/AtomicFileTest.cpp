/*
 * Tests AtomicFile, which collects the written bytes in a temporary file beside the target and
 * replaces the target only on Commit. The calls go Open, then BlockWrite any number of times, then
 * Commit. Dropping the object without Commit keeps the old file. Open's second argument decides
 * whether a symbolic link is followed or replaced. The tests also cover the modes of existing and
 * new targets, and refusal when the target may not be written or no temporary can be made.
 * Counting the folder's entries afterwards shows that no temporary file is left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "document/Unprivileged.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Counts every entry of the folder, files and subfolders alike, so a leftover temporary file
// raises the count above one.
std::size_t FileCount(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++count;
    }
    return count;
}

TEST(AtomicFile, TargetChangesOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.File("data.bin");
    // The old file gets mode 0640 so that Commit can be seen to carry the existing mode over to
    // the new contents.
    WriteFileBytes(target, "old");
    ::chmod(target.c_str(), 0640);

    AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    // The temporary file is held to the target's own folder.
    EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), dir.Path());
    // Larger than the write buffer, in pieces of different sizes.
    const std::string large(200000, 'x');
    ASSERT_TRUE(file.BlockWrite("new", 3));
    ASSERT_TRUE(file.BlockWrite(large.data(), large.size()));
    ASSERT_TRUE(file.BlockWrite("!", 1));
    // Until Commit the target still holds its old contents, even after all writes.
    EXPECT_EQ(ReadFileBytes(target), "old");
    ASSERT_TRUE(file.Commit());

    EXPECT_EQ(ReadFileBytes(target), "new" + large + "!");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The replaced file keeps the 0640 of the file it replaced.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

// Destroying the object without Commit removes the temporary file and leaves the target untouched.
TEST(AtomicFile, AbandonedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string target = dir.File("data.bin");
    WriteFileBytes(target, "old");
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        ASSERT_TRUE(file.BlockWrite("new", 3));
        EXPECT_TRUE(std::filesystem::exists(file.TemporaryPath()));
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

// By default Open follows the link: the file inside real receives the new bytes, and the link
// stays a link.
TEST(AtomicFile, SavingThroughALinkReplacesTheLinkedFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    const std::string real = dir.File("real/data.bin");
    const std::string link = dir.File("link.bin");
    WriteFileBytes(real, "old");
    std::filesystem::create_symlink(real, link);

    AtomicFile file;
    ASSERT_TRUE(file.Open(link));
    ASSERT_TRUE(file.BlockWrite("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
}

// The journal of a save is never written through a link planted in its place.
TEST(AtomicFile, WithoutFollowingLinksTheLinkItselfIsReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    const std::string real = dir.File("real/data.bin");
    const std::string link = dir.File("link.bin");
    WriteFileBytes(real, "old");
    std::filesystem::create_symlink(real, link);

    AtomicFile file;
    // With false the link is not followed, so TargetPath stays the link's own path and Commit puts
    // a plain file in its place.
    ASSERT_TRUE(file.Open(link, false));
    EXPECT_EQ(file.TargetPath(), link);
    ASSERT_TRUE(file.BlockWrite("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(link), "new");
    EXPECT_EQ(ReadFileBytes(real), "old");
}

// Overwriting in place fails on a file we may not write; the rename must not get round that.
TEST(AtomicFile, WriteProtectedTargetIsNotReplaced) {
    // A read-only 0444 target makes all three calls fail; a 0666 target lets all three succeed.
    const struct {
        mode_t Mode;
        bool Replaced;
    } cases[] = {{0444, false}, {0666, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        TempDir dir;
        ::chmod(dir.Path().c_str(), 0777);  // the folder stays writable for everybody
        const std::string target = dir.File("gel.bmp");
        WriteFileBytes(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.Mode), 0);
        // The lambda returns 0 only when Open, BlockWrite and Commit each give the result the case
        // expects.
        const int result = testing::RunUnprivileged([&] {
            AtomicFile file;
            const bool opened = file.Open(target);
            const bool written = file.BlockWrite("new", 3);
            const bool committed = file.Commit();
            return opened == c.Replaced && written == c.Replaced && committed == c.Replaced ? 0 : 1;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadFileBytes(target), c.Replaced ? "new" : "old");
        // The refused case leaves no temporary file behind either.
        EXPECT_EQ(FileCount(dir.Path()), 1u);
    }
}

TEST(AtomicFile, NewFileGetsThePermissionsOfTheUmask) {
    TempDir dir;
    const std::string target = dir.File("gel.SEG");
    // With umask 002 the new file is expected to get 0664, that is 0666 with the others' write bit
    // cleared.
    const mode_t previous = ::umask(002);
    AtomicFile file;
    const bool committed = file.Open(target) && file.BlockWrite("x", 1) && file.Commit();
    ::umask(previous);
    ASSERT_TRUE(committed);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u);
}

// With the folder missing, Open fails, and the later calls keep failing instead of writing
// anywhere.
TEST(AtomicFile, NothingCanBeWrittenWithoutATemporaryFile) {
    TempDir dir;
    AtomicFile file;
    EXPECT_FALSE(file.Open(dir.File("missing/data.bin")));
    EXPECT_FALSE(file.BlockWrite("x", 1));
    EXPECT_FALSE(file.Commit());
}

}  // namespace
}  // namespace gelmira
