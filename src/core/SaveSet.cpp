#include "core/SaveSet.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gelmira {

namespace {

namespace fs = std::filesystem;

constexpr char JournalHeader[] = "Gelmira save set\n";
constexpr char JournalEnd[] = "end\n";
// A journal names three short file names; anything longer is not one of ours.
constexpr off_t MaxJournalSize = 4096;

// A hidden file beside `file`: ".NAME" + `suffix`; empty when `file` names no file.
std::string HiddenBeside(const std::string& file, const char* suffix) {
    const fs::path path(file);
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return {};
    }
    std::string hidden(1, '.');
    hidden += name;
    hidden += suffix;
    return (path.parent_path() / hidden).string();
}

std::string FolderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string NameOf(const std::string& file) {
    return fs::path(file).filename().string();
}

// A rename or a new directory entry is durable only once the directory reached the disk.
void SyncDirectory(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The folders of `targets`, each once.
std::set<std::string> FoldersOf(const std::vector<std::string>& targets) {
    std::set<std::string> folders;
    for (const std::string& target : targets) {
        folders.insert(FolderOf(target));
    }
    return folders;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct JournalEntry {
    std::size_t Index = 0;     // into the set's files
    std::string Temporary;     // file name in the folder of that file's target
};

enum class JournalState { Absent, Invalid, Valid };

// Reads the journal at `path` without following a link. It is valid only when it names,
// for some of `targets`, one temporary file each, by a name of the form AtomicFile gives.
JournalState ReadJournal(const std::string& path, const std::vector<std::string>& targets,
                         std::vector<JournalEntry>& entries) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? JournalState::Absent : JournalState::Invalid;
    }
    struct stat info {};
    std::string text;
    bool readable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    info.st_size <= MaxJournalSize;
    if (readable) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                readable = false;
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    const std::string header = JournalHeader;
    const std::string end = JournalEnd;
    if (!readable || !text.starts_with(header) || !text.ends_with(end) ||
        text.size() < header.size() + end.size()) {
        return JournalState::Invalid;
    }
    std::vector<bool> named(targets.size(), false);
    std::size_t at = header.size();
    const std::size_t stop = text.size() - end.size();
    while (at < stop) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::size_t space = text.find(' ', at);
        if (lineEnd == std::string::npos || lineEnd > stop || space == std::string::npos ||
            space > lineEnd) {
            return JournalState::Invalid;
        }
        JournalEntry entry;
        const auto [last, error] = std::from_chars(text.data() + at, text.data() + space, entry.Index);
        if (error != std::errc{} || last != text.data() + space || entry.Index >= targets.size() ||
            named[entry.Index]) {
            return JournalState::Invalid;
        }
        entry.Temporary = text.substr(space + 1, lineEnd - space - 1);
        if (!IsTemporaryName(entry.Temporary, NameOf(targets[entry.Index]))) {
            return JournalState::Invalid;
        }
        named[entry.Index] = true;
        entries.push_back(std::move(entry));
        at = lineEnd + 1;
    }
    return entries.empty() ? JournalState::Invalid : JournalState::Valid;
}

// Renames the recorded temporary files that are still there; those that are gone were
// renamed before the save stopped. False when one could not be renamed.
bool RenameRecorded(const std::vector<JournalEntry>& entries,
                    const std::vector<std::string>& targets) {
    for (const JournalEntry& entry : entries) {
        const std::string& target = targets[entry.Index];
        const std::string temporary = (fs::path(FolderOf(target)) / entry.Temporary).string();
        if (IsRegularFile(temporary) && ::rename(temporary.c_str(), target.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& folder : FoldersOf(targets)) {
        SyncDirectory(folder);
    }
    return true;
}

// Removes the temporary files of `files` and of the journal, by the names the set knows
// them by: every save of these names holds the lock. The temporary file of an image
// reached through a link lies beside the linked file, where a save of that file under its
// own name may be writing it: it is left alone.
void RemoveTemporaries(const std::vector<SetFile>& files, const std::string& journal) {
    std::vector<std::pair<std::string, std::string>> owned;  // folder, target name
    owned.emplace_back(FolderOf(journal), NameOf(journal));
    for (const SetFile& file : files) {
        owned.emplace_back(FolderOf(file.Path), NameOf(file.Path));
    }
    std::set<std::string> folders;
    for (const auto& [folder, name] : owned) {
        folders.insert(folder);
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        std::vector<std::string> stale;
        for (fs::directory_iterator entry(folder, error), last; !error && entry != last;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            for (const auto& [ownedFolder, target] : owned) {
                if (ownedFolder == folder && IsTemporaryName(name, target)) {
                    stale.push_back(entry->path().string());
                    break;
                }
            }
        }
        for (const std::string& path : stale) {
            if (IsRegularFile(path)) {
                ::unlink(path.c_str());
            }
        }
    }
}

std::vector<std::string> TargetsOf(const std::vector<SetFile>& files) {
    std::vector<std::string> targets;
    for (const SetFile& file : files) {
        targets.push_back(SaveTarget(file.Path, file.ThroughLink));
    }
    return targets;
}

}  // namespace

SetLock::~SetLock() {
    Release();
}

bool SetLock::Acquire(const std::string& firstFile) {
    Release();
    const std::string path = HiddenBeside(firstFile, ".lock");
    if (path.empty()) {
        return false;
    }
    // The holder removes the lock file when it is done, so a waiter may get the lock of a
    // file that no longer has a name; it then tries again with the file now there.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            return false;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = path;
            return true;
        }
        ::close(fd);
        if (locked != 0) {
            return false;
        }
    }
    return false;
}

void SetLock::Release() {
    if (fd_ < 0) {
        return;
    }
    // Removed while still locked: a waiter on this file then finds it gone and tries again.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

std::string JournalPath(const std::string& firstFile) {
    return HiddenBeside(firstFile, ".journal");
}

void FinishInterruptedSave(const std::vector<SetFile>& files) {
    if (files.empty()) {
        return;
    }
    const std::string journal = JournalPath(files[0].Path);
    if (journal.empty()) {
        return;
    }
    const std::vector<std::string> targets = TargetsOf(files);
    std::vector<JournalEntry> entries;
    switch (ReadJournal(journal, targets, entries)) {
        case JournalState::Absent:
            break;
        case JournalState::Invalid:
            ::unlink(journal.c_str());
            break;
        case JournalState::Valid:
            // A set that still cannot be finished keeps its journal and its temporary files
            // for the next try.
            if (!RenameRecorded(entries, targets)) {
                return;
            }
            ::unlink(journal.c_str());
            break;
    }
    RemoveTemporaries(files, journal);
}

SaveSet::SaveSet(std::vector<SetFile> files, SaveStepHook betweenSteps)
    : files_(std::move(files)), betweenSteps_(std::move(betweenSteps)) {
    temporaries_.resize(files_.size());
}

SaveSet::~SaveSet() {
    // Temporary files that were not recorded go while the lock is still held.
    temporaries_.clear();
    lock_.Release();
}

bool SaveSet::Fail(std::size_t index, Failure reason) {
    failed_ = index;
    reason_ = reason;
    return false;
}

void SaveSet::Step(SaveStep step) const {
    if (betweenSteps_) {
        betweenSteps_(step);
    }
}

bool SaveSet::Lock() {
    if (files_.empty() || !lock_.Acquire(files_[0].Path)) {
        return Fail(0, Failure::CannotCreate);
    }
    FinishInterruptedSave(files_);
    return true;
}

AtomicFile* SaveSet::Begin(std::size_t index) {
    // Until it is finished, a failure is this file's: also one while the caller writes it.
    Fail(index, Failure::CannotCreate);
    const SetFile& file = files_[index];
    struct stat info {};
    if (!file.ThroughLink && ::lstat(file.Path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        Fail(index, Failure::Link);
        return nullptr;
    }
    // Only a file can be replaced; a rename over a folder would fail after the set is
    // recorded, when the other files are already replaced.
    const std::string target = SaveTarget(file.Path, file.ThroughLink);
    if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Fail(index, Failure::CannotCreate);
        return nullptr;
    }
    auto temporary = std::make_unique<AtomicFile>();
    if (!temporary->Open(file.Path, file.ThroughLink)) {
        Fail(index, Failure::CannotCreate);
        return nullptr;
    }
    temporaries_[index] = std::move(temporary);
    return temporaries_[index].get();
}

bool SaveSet::Finish(std::size_t index) {
    if (!temporaries_[index] || !temporaries_[index]->Finish()) {
        return Fail(index, Failure::CannotCreate);
    }
    Step(SaveStep::FileWritten);
    return true;
}

bool SaveSet::Commit() {
    std::string text = JournalHeader;
    std::vector<std::string> targets;
    for (std::size_t i = 0; i < temporaries_.size(); ++i) {
        if (!temporaries_[i] || !temporaries_[i]->IsFinished()) {
            return Fail(i, Failure::CannotCreate);
        }
        text += std::to_string(i) + ' ' + NameOf(temporaries_[i]->TemporaryPath()) + '\n';
        targets.push_back(temporaries_[i]->TargetPath());
    }
    text += JournalEnd;

    // The temporary files' names must be on the disk before the journal that names them;
    // the journal's own commit syncs the folder of the first file.
    const std::string firstFolder = FolderOf(files_.empty() ? std::string() : files_[0].Path);
    for (const std::string& folder : FoldersOf(targets)) {
        if (folder != firstFolder) {
            SyncDirectory(folder);
        }
    }
    AtomicFile journal;
    const std::string journalPath = JournalPath(files_[0].Path);
    if (journalPath.empty() || !journal.Open(journalPath, false) ||
        !journal.BlockWrite(text.data(), text.size()) || !journal.Commit()) {
        return Fail(0, Failure::CannotCreate);
    }
    Step(SaveStep::Recorded);

    // From here on the journal owns the temporary files.
    std::vector<std::string> recorded;
    for (const auto& temporary : temporaries_) {
        recorded.push_back(temporary->Release());
    }
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (::rename(recorded[i].c_str(), targets[i].c_str()) != 0) {
            return Fail(i, Failure::CannotCreate);
        }
        Step(SaveStep::FileRenamed);
    }
    for (const std::string& folder : FoldersOf(targets)) {
        SyncDirectory(folder);
    }
    ::unlink(journalPath.c_str());
    Step(SaveStep::Completed);
    return true;
}

}  // namespace gelmira
