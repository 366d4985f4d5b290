/*
 * Writes a file as a whole or not at all. Open resolves the target and refuses a write-protected
 * regular file, then creates a hidden temporary file beside it. BlockWrite gathers bytes in a 64
 * KiB buffer, and Finish writes it out, runs fdatasync and closes the file. Commit then renames
 * the temporary file over the target and syncs the folder. A failure in any step, and Discard or
 * the destructor, unlinks the temporary file, so the target keeps its old bytes until the rename.
 * `failed_` stays set after the first failed write, so every later write and the Finish fail as
 * well.
 */
#include "core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gelmira {

namespace {

// Appends that would push the buffer past 65536 bytes flush it first.
constexpr std::size_t BufferSize = 1 << 16;
constexpr char TemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporarySuffixSize = 6;

// write may move fewer bytes than asked, so this loops until all are out; an interrupted call
// (EINTR) is retried, and any other error yields false.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A rename is durable only once the directory entry itself reached the disk.
void SyncDirectory(const std::filesystem::path& directory) {
    // An empty parent path means the current folder. A folder that cannot be opened is not synced,
    // and the save still counts as done.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// For example, with `throughLink` set, a link "a.gel" to "data/a.gel" yields the resolved
// "data/a.gel". A path that is no link, or a resolution error, returns `target` unchanged.
std::string SaveTarget(const std::string& target, bool throughLink) {
    std::error_code error;
    const std::filesystem::path path(target);
    if (throughLink && std::filesystem::is_symlink(path, error)) {
        const auto resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) {
            return resolved.string();
        }
    }
    return target;
}

// For a target "gel.tif" (7 characters) `prefix` is 9, so only 15-character names such as
// ".gel.tif.ab12cd" pass.
bool IsTemporaryName(const std::string& name, const std::string& targetName) {
    const std::size_t prefix = targetName.size() + 2;
    if (targetName.empty() || name.size() != prefix + TemporarySuffixSize || name[0] != '.' ||
        name.compare(1, targetName.size(), targetName) != 0 || name[prefix - 1] != '.') {
        return false;
    }
    for (std::size_t i = prefix; i < name.size(); ++i) {
        // strchr also finds the string's terminator, so a NUL byte in `name` needs the second test
        // to be rejected.
        if (std::strchr(TemporaryLetters, name[i]) == nullptr || name[i] == '\0') {
            return false;
        }
    }
    return true;
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open(const std::string& target, bool throughLink) {
    // Drops any temporary file of an earlier Open that was never committed.
    Discard();
    const std::filesystem::path path = SaveTarget(target, throughLink);
    if (path.filename().empty()) {
        return false;
    }
    // The rename needs only a writable folder, so it would replace a write-protected image
    // or analysis that overwriting the file in place is refused: refuse it the same way.
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // AT_EACCESS checks with the effective user and group IDs, as opening the file for writing
    // would.
    if (replacing && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    // A hidden name beside the target; built by appending, since GCC 12 warns wrongly
    // (-Wrestrict) about "." + std::string in optimised builds.
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    const std::string prefix = (path.parent_path() / name).string();
    std::string temporary;
    int fd = -1;
    std::random_device random;
    // Up to 100 names are tried. Only a name that already exists (EEXIST) leads to a new try; any
    // other error ends Open at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = prefix;
        for (std::size_t i = 0; i < TemporarySuffixSize; ++i) {
            temporary += TemporaryLetters[random() % (sizeof(TemporaryLetters) - 1)];
        }
        // Created like any new file, so that the umask and a default ACL of the folder apply.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // The replaced file keeps its permissions.
    if (replacing) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    fd_ = fd;
    failed_ = false;
    target_ = path.string();
    temporary_ = temporary;
    buffer_.clear();
    buffer_.reserve(BufferSize);
    return true;
}

bool AtomicFile::BlockRead(void*, std::size_t) {
    return false;
}

bool AtomicFile::BlockWrite(const void* buffer, std::size_t size) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    const char* bytes = static_cast<const char*>(buffer);
    // For example, 60000 buffered bytes plus a 10000-byte block exceed 65536, so the buffer is
    // flushed and the block then buffered. A block of 65536 bytes or more bypasses the buffer and
    // is written directly.
    if (buffer_.size() + size > BufferSize) {
        if (!Flush()) {
            return false;
        }
        if (size >= BufferSize) {
            failed_ = !WriteAll(fd_, bytes, size);
            return !failed_;
        }
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool AtomicFile::Flush() {
    if (!failed_ && !buffer_.empty()) {
        failed_ = !WriteAll(fd_, buffer_.data(), buffer_.size());
    }
    // The buffer is emptied even after a failed write; the failure stays in `failed_`.
    buffer_.clear();
    return !failed_;
}

bool AtomicFile::Finish() {
    if (finished_) {
        return true;
    }
    if (fd_ < 0) {
        return false;
    }
    bool ok = Flush() && ::fdatasync(fd_) == 0;
    // The file is closed even when the flush or the sync failed, so the descriptor is never left
    // open.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    finished_ = true;
    return true;
}

bool AtomicFile::Commit(bool syncDirectory) {
    if (!Finish()) {
        return false;
    }
    // Cleared before the rename, so that on success and on failure alike the object no longer
    // holds a finished file.
    finished_ = false;
    if (::rename(temporary_.c_str(), target_.c_str()) == 0) {
        if (syncDirectory) {
            SyncDirectory(std::filesystem::path(target_).parent_path());
        }
        temporary_.clear();
        return true;
    }
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return false;
}

std::string AtomicFile::Release() {
    if (!finished_) {
        return {};
    }
    finished_ = false;
    // Emptying `temporary_` keeps Discard and the destructor from unlinking the handed-over file.
    return std::exchange(temporary_, std::string());
}

void AtomicFile::Discard() {
    finished_ = false;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
    failed_ = false;
}

}  // namespace gelmira
