#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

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
    WriteFileBytes(target, "old");
    ::chmod(target.c_str(), 0640);

    AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), dir.Path());
    // Larger than the write buffer, in pieces of different sizes.
    const std::string large(200000, 'x');
    ASSERT_TRUE(file.BlockWrite("new", 3));
    ASSERT_TRUE(file.BlockWrite(large.data(), large.size()));
    ASSERT_TRUE(file.BlockWrite("!", 1));
    EXPECT_EQ(ReadFileBytes(target), "old");
    ASSERT_TRUE(file.Commit());

    EXPECT_EQ(ReadFileBytes(target), "new" + large + "!");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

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

TEST(AtomicFile, NothingCanBeWrittenWithoutATemporaryFile) {
    TempDir dir;
    AtomicFile file;
    EXPECT_FALSE(file.Open(dir.File("missing/data.bin")));
    EXPECT_FALSE(file.BlockWrite("x", 1));
    EXPECT_FALSE(file.Commit());
}

}  // namespace
}  // namespace gelmira
