#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/BinaryFile.h"

namespace gelmira {

// A file written as a whole or not at all. The bytes go to a temporary file in the
// target's directory (so that the final rename stays on one file system); Commit() flushes
// it to the disk and renames it over the target only when every write succeeded. Until
// then, and whenever anything fails, the old target keeps its bytes. An object destroyed
// without a successful Commit() removes its temporary file.
class AtomicFile final : public BinaryFile {
public:
    AtomicFile() = default;
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for `target`; false when it cannot be created or when
    // `target` is a file that may not be written (write-protected, or not ours to write).
    // A `target` that is a symbolic link is replaced where it points when `throughLink`
    // is set, otherwise the link itself is replaced.
    bool Open(const std::string& target, bool throughLink = true);
    bool IsOpen() const { return fd_ >= 0; }
    // Finish() succeeded and the temporary file is neither renamed nor released yet.
    bool IsFinished() const { return finished_; }

    // Reading is not offered: the file is being written.
    bool BlockRead(void* buffer, std::size_t size) override;
    bool BlockWrite(const void* buffer, std::size_t size) override;

    // Writes out what is buffered, syncs and closes the temporary file, which then holds
    // every byte; the target is not touched yet. Several files saved together finish all
    // of them before renaming any, so that a full disk leaves all of them as they were.
    // False when any write, the sync or the close failed; the temporary file is removed.
    bool Finish();
    // Finishes the file if that is not done yet and renames it over the target. False when
    // anything failed; the temporary file is removed then and the target left as it was.
    // The rename is made durable by syncing the directory; files committed together into
    // one directory may leave that to the last of them.
    bool Commit(bool syncDirectory = true);
    // Drops everything written so far and removes the temporary file.
    void Discard();
    // Hands a finished temporary file over to the caller, who renames or removes it; the
    // object forgets it. Empty when the file is not finished.
    std::string Release();

    const std::string& TemporaryPath() const { return temporary_; }
    // The file the temporary file replaces: the target, or where its link points.
    const std::string& TargetPath() const { return target_; }

private:
    bool Flush();

    int fd_ = -1;
    bool failed_ = false;
    bool finished_ = false;
    std::string target_;
    std::string temporary_;
    std::vector<char> buffer_;
};

// The file a save of `target` replaces: where a symbolic link points when `throughLink` is
// set, otherwise `target` itself.
std::string SaveTarget(const std::string& target, bool throughLink);

// Whether `name` has the form of a temporary file of a target named `targetName`: a dot,
// the target's name, a dot and six lower-case letters or digits.
bool IsTemporaryName(const std::string& name, const std::string& targetName);

}  // namespace gelmira
