#pragma once

// Files saved together, all of them or none: a gel image with its analysis and spot list.
//
// Each file is written to a temporary file beside its target (AtomicFile). When all of them
// are on the disk, a small journal beside the first file (".NAME.journal") records which
// temporary file replaces which target; then the temporary files are renamed over their
// targets and the journal is removed. A save that stops before the journal is written
// leaves every old file; one that stops after it is finished by whoever locks the set
// next, from the journal. Temporary files that no journal names are removed then.
//
// Saves of one set are serialised between processes and threads by an flock on the hidden
// file ".NAME.lock" beside the first file; the lock file is removed again when the lock is
// released. Opening the set takes the same lock, so that it never reads half a save.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AtomicFile.h"

namespace gelmira {

// A file of a save set, by the path the user knows it by.
struct SetFile {
    std::string Path;
    // A symbolic link is written through: the file is replaced where the link points, as
    // for a gel image. A file that may not be a link is refused when it is one.
    bool ThroughLink = false;
};

// The points between the steps of a save, where a test can stop it.
enum class SaveStep {
    FileWritten,  // one temporary file is complete on the disk
    Recorded,     // the journal is on the disk
    FileRenamed,  // one temporary file has replaced its target
    Completed,    // every file is in place and the journal is removed
};
using SaveStepHook = std::function<void(SaveStep)>;

// The exclusive lock of a set, held from Acquire until Release or destruction.
class SetLock {
public:
    SetLock() = default;
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    // Waits for the lock of the set whose first file is `firstFile`. False when the lock
    // file cannot be created (a read-only folder, a missing one).
    bool Acquire(const std::string& firstFile);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

// The journal of the set whose first file is `firstFile`.
std::string JournalPath(const std::string& firstFile);

// Finishes a save of `files` that a journal records, or removes the temporary files of
// `files` that none records. The caller holds the set's lock. A journal that does not name
// exactly temporary files of `files` is removed and not obeyed.
void FinishInterruptedSave(const std::vector<SetFile>& files);

class SaveSet {
public:
    enum class Failure {
        CannotCreate,  // the folder, the file or the disk refused it
        Link,          // the file is a symbolic link and may not be one
    };

    explicit SaveSet(std::vector<SetFile> files, SaveStepHook betweenSteps = {});
    ~SaveSet();
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;

    // Takes the set's lock, waiting while another save of the same files runs, and
    // finishes or clears up what an interrupted save left. False when the lock cannot be
    // taken.
    bool Lock();
    // Creates the temporary file of file `index`; nullptr when the file cannot be
    // replaced: a directory is in its place, it is write-protected, or it is a symbolic
    // link that may not be one.
    AtomicFile* Begin(std::size_t index);
    // Brings the temporary file of file `index`, completely written, to the disk.
    bool Finish(std::size_t index);
    // Records the set and renames every temporary file over its target. False when the set
    // could not be recorded (every old file is left then) or a rename failed (the journal
    // stays, and the next Lock() finishes the set).
    bool Commit();

    // After a failure: the file that could not be written, by its path in the set, and why.
    const std::string& FailedFile() const { return files_[failed_].Path; }
    Failure Reason() const { return reason_; }

private:
    bool Fail(std::size_t index, Failure reason);
    void Step(SaveStep step) const;

    std::vector<SetFile> files_;
    std::vector<std::unique_ptr<AtomicFile>> temporaries_;
    SaveStepHook betweenSteps_;
    SetLock lock_;
    std::size_t failed_ = 0;
    Failure reason_ = Failure::CannotCreate;
};

}  // namespace gelmira
