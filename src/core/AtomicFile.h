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
    bool Open(const std::string& target);
    bool IsOpen() const { return fd_ >= 0; }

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

    const std::string& TemporaryPath() const { return temporary_; }

private:
    bool Flush();

    int fd_ = -1;
    bool failed_ = false;
    bool finished_ = false;
    std::string target_;
    std::string temporary_;
    std::vector<char> buffer_;
};

}  // namespace gelmira
