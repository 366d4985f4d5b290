/*
 * Carries out the matchset file commands on the workspace's single MatchType: new matchset, add
 * gel, open, save, save as and close. Opening reads the file into a separate MatchType under the
 * matchset file's lock and opens every listed gel. Only then are the fields moved across, so a
 * failure leaves the workspace's matchset as it was. UpDateMatchset then drops the row entries of
 * spots that changed since the snapshot. Saving checks the paths with CanSave, snapshots every
 * gel, writes the table, matchset file and gels to their save sets, and commits only when every
 * write succeeded. Paths are compared through FileIdentity.
 */
#include "matching/MatchsetCommands.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "core/SaveSet.h"
#include "detection/Detection.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "matching/Calibration.h"
#include "matching/MatchFile.h"
#include "matching/MatchTable.h"

namespace gelmira {

namespace {

namespace fs = std::filesystem;

// The matchset file and its table, saved and opened under the lock of the matchset file.
std::vector<SetFile> MatchFiles(const std::string& matchFile) {
    // Index 0 is the matchset file and index 1 its table; these are the indices Save passes to
    // Begin and Finish, writing the table first.
    return {{matchFile, true}, {MatchTableFileName(matchFile), false}};
}

// What a path names, for telling whether two paths are one file: the absolute path with
// links resolved as far as it exists.
std::string FileIdentity(const std::string& path) {
    std::error_code error;
    // When the absolute path cannot be formed, the path is compared as given.
    const fs::path absolute = fs::absolute(path, error);
    if (error) {
        return path;
    }
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    // weakly_canonical resolves links for the part that exists. On an error, the lexically
    // normalised absolute path is used instead, so "/w/a/./b/../c" becomes "/w/a/c".
    return (error ? absolute.lexically_normal() : canonical).string();
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // fs::equivalent needs both files to exist; with the error_code overload, a missing file or
    // any other error gives false.
    return fs::equivalent(a, b, error) && !error;
}

void Warn(UserInterface& ui, const std::string& file, const char* key) {
    // The message reads "File <path> " followed by the text of the key.
    ui.Ask(Message::Text("Gelmira"), Message::Text("File " + file + " ").AddKey(key), Buttons::Ok,
           Icon::Warning);
}

// The fields a matchset file holds, from a record just read into the open one.
void TakeFileFields(MatchType& matchset, MatchType&& loaded) {
    // Only the fields stored in the file are moved; IsOpen, FileName, ImageCount, Images and
    // StatusChanged are left for the caller to set.
    matchset.Table = std::move(loaded.Table);
    matchset.SpotData = std::move(loaded.SpotData);
    matchset.SpotValues = std::move(loaded.SpotValues);
    matchset.SpotCounts = loaded.SpotCounts;
    matchset.Spare = loaded.Spare;
    matchset.RowCount = loaded.RowCount;
    matchset.LandmarkCount = loaded.LandmarkCount;
}

// Everything but the listener back to a matchset that was never used.
void ResetMatchset(MatchType& matchset) {
    // A default-constructed MatchType supplies full-size, zeroed arrays, the same as a newly
    // created workspace matchset.
    MatchType fresh;
    TakeFileFields(matchset, std::move(fresh));
    matchset.IsOpen = false;
    matchset.Changed = false;
    matchset.FileName.clear();
    matchset.ImageCount = 0;
    matchset.Images.fill(nullptr);
}

std::vector<std::string> GelFiles(const MatchType& matchset) {
    std::vector<std::string> files;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        // Dereferences each slot, so Images[1..ImageCount] must all be set; the captions come out
        // in slot order.
        files.push_back(matchset.Images[image]->Caption);
    }
    return files;
}

}  // namespace

bool NeuesMatchBild(MatchType& matchset, GelDocument& gel) {
    if (matchset.ImageCount >= MaxMatchImages) {
        return false;
    }
    const int32_t image = ++matchset.ImageCount;
    matchset.Images[image] = &gel;
    for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
        // The spot's identity starts out as its own number.
        matchset.SpotData.Item(image, DataSpot, spot) = static_cast<uint16_t>(spot);
        // Only a spot up to SpotCount with a non-positive SpotX is taken as deleted. Example: with
        // SpotCount 100, spot 40 with SpotX 0 becomes Excluded, while spot 150 becomes Unassigned.
        const bool deleted = gel.Spots.SpotX[spot] <= 0 && spot <= gel.SpotCount;
        matchset.Status(image, spot) = deleted ? Excluded : Unassigned;
    }
    // Clears the whole column at once, which relies on one gel's entries lying side by side from
    // row 1.
    std::fill_n(&matchset.Table.Item(1, image), MaxMatchRows, uint16_t{0});
    matchset.Changed = true;
    return true;
}

bool UpDateMatchset(MatchType& matchset, UserInterface& ui) {
    bool differed = false;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        const GelDocument& gel = *matchset.Images[image];
        const int32_t stored = matchset.SpotCounts[image - 1];
        const int32_t current = gel.SpotCount;
        // The larger of the two counts is checked, so spots added or removed since the save
        // differ. Example: stored 120 and current 118 make spots 119 and 120 fail the "spot <=
        // current" test.
        const int32_t last = Min(Max(stored, current), MaxSpots);
        for (int32_t spot = 1; spot <= last; ++spot) {
            // The snapshot holds the coordinates as uint16_t, so they are read back as int16_t
            // before comparing with the spot table.
            const bool same =
                spot <= stored && spot <= current &&
                static_cast<int16_t>(matchset.SpotData.Item(image, DataX, spot)) ==
                    gel.Spots.SpotX[spot] &&
                static_cast<int16_t>(matchset.SpotData.Item(image, DataY, spot)) ==
                    gel.Spots.SpotY[spot] &&
                (spot > StoredValueSpots ||
                 matchset.SpotValues.Item(image, ValueInten, spot) == gel.Spots.SpotInten[spot]);
            if (!same) {
                // Replacing with 0 takes the spot out of every row and refreshes its former
                // partners.
                ReplaceSpotInRows(matchset, image, spot, 0);
                matchset.Changed = true;
                differed = true;
            }
        }
    }
    // One message covers every differing spot of every gel.
    if (differed) {
        ui.Ask(Message::Text("Gelmira"), Message::Key("ÄnderungenVerarbeitet"), Buttons::Ok,
               Icon::Information);
    }
    return differed;
}

GelDocument* MatchsetCommands::NeuesMatchset(const std::string& image) {
    MatchType& matchset = workspace_.Matchset;
    // Only with no matchset open and no gel open, so the new matchset cannot mix with other
    // documents.
    if (matchset.IsOpen || !workspace_.Gels().empty()) {
        return nullptr;
    }
    GelDocument* gel = workspace_.Open(image, ui_, progress_);
    if (gel == nullptr) {
        return nullptr;
    }
    // The reset comes after the image opened, so a refused image leaves the previous matchset
    // state as it was.
    ResetMatchset(matchset);
    matchset.IsOpen = true;
    // The result is not needed here: after the reset ImageCount is 0, so there is room.
    NeuesMatchBild(matchset, *gel);
    return gel;
}

bool MatchsetCommands::MayAddImage() {
    if (workspace_.Matchset.ImageCount < MaxMatchImages) {
        return true;
    }
    ui_.Ask(Message::Text("Matching"), Message::Key("ZuvieleBilder"), Buttons::Ok, Icon::Error);
    return false;
}

GelDocument* MatchsetCommands::BildHinzufuegen(const std::string& image) {
    MatchType& matchset = workspace_.Matchset;
    if (!matchset.IsOpen || !MayAddImage()) {
        return nullptr;
    }
    // One file twice would be two documents saved over each other.
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        // Comparing identities also catches the same file named two ways, such as a relative path
        // and its absolute form.
        if (FileIdentity(matchset.Images[gel]->Caption) == FileIdentity(image)) {
            Warn(ui_, image, "BildSchonImMatchset");
            return nullptr;
        }
    }
    GelDocument* gel = workspace_.Open(image, ui_, progress_);
    if (gel != nullptr) {
        // MayAddImage has already ensured there is room, so this cannot be refused.
        NeuesMatchBild(matchset, *gel);
    }
    return gel;
}

bool MatchsetCommands::MatchsetOeffnen(const std::string& matchFile) {
    MatchType& matchset = workspace_.Matchset;
    if (matchset.IsOpen || !workspace_.Gels().empty()) {
        return false;
    }
    // The file is read into a separate record so a failed read leaves the workspace's matchset
    // untouched.
    MatchType loaded;
    std::vector<std::string> gelFiles;
    MatchReadResult read;
    {
        // Under the matchset's lock, so that a save running elsewhere is not read half
        // done; one that was interrupted is finished first.
        SaveSet files(MatchFiles(matchFile));
        files.Lock();
        try {
            read = ReadMatchFile(matchFile, loaded, gelFiles);
        } catch (const std::bad_alloc&) {
            read = MatchReadResult{MatchReadStatus::Refused, OutOfMemoryKey};
        }
    }
    switch (read.Status) {
        case MatchReadStatus::Loaded:
            break;
        case MatchReadStatus::Missing:
            Warn(ui_, matchFile, "KannNichtGeöffnetWerden");
            return false;
        case MatchReadStatus::WrongHeader:
            ui_.Ask(Message::Text("Gelmira"), Message::Key("MatchFileNichtGeöffnet"), Buttons::Ok,
                    Icon::Warning);
            return false;
        case MatchReadStatus::Refused:
            ui_.Ask(Message::Text("Gelmira"),
                    Message::Text("File " + matchFile + " ")
                        .AddKey("MatchDateiBeschädigt")
                        .AddText("\r\n")
                        .AddKey(read.Reason),
                    Buttons::Ok, Icon::Warning);
            return false;
    }

    std::vector<GelDocument*> gels;
    // The file's order becomes the slot order, which the table's columns depend on.
    for (const std::string& gelFile : gelFiles) {
        GelDocument* gel = workspace_.Open(gelFile, ui_, progress_);
        if (gel == nullptr) {
            Warn(ui_, gelFile, "MatchsetBildFehlt");
            for (GelDocument* opened : gels) {
                workspace_.Close(*opened);
            }
            return false;
        }
        gels.push_back(gel);
    }

    TakeFileFields(matchset, std::move(loaded));
    // The slots are cleared before copying so no pointer from an earlier matchset stays past the
    // new ImageCount.
    matchset.Images.fill(nullptr);
    matchset.ImageCount = static_cast<int32_t>(gels.size());
    std::copy(gels.begin(), gels.end(), matchset.Images.begin() + 1);
    matchset.FileName = matchFile;
    matchset.IsOpen = true;
    // The result of UpDateMatchset is not used here: a difference sets Changed itself, so closing
    // later asks to save.
    matchset.Changed = false;
    UpDateMatchset(matchset, ui_);
    return true;
}

bool MatchsetCommands::CanSave(const std::string& matchFile,
                               const std::vector<std::string>& gelFiles) {
    for (const std::string& gelFile : gelFiles) {
        // A path longer than MatchNameCapacity would not fit the file's name slot.
        if (gelFile.size() > MatchNameCapacity) {
            Warn(ui_, gelFile, "PfadZuLangFürMatchset");
            return false;
        }
    }
    // Each gel's three files, by what they name.
    std::map<std::string, std::string> taken;
    for (const std::string& gelFile : gelFiles) {
        for (const std::string& file :
             {gelFile, SegFileName(gelFile), SpotListFileName(gelFile)}) {
            // emplace fails on a repeated identity. Example: two gels whose analysis files resolve
            // to one path.
            if (!taken.emplace(FileIdentity(file), gelFile).second) {
                Warn(ui_, gelFile, "BilderGleicheDatei");
                return false;
            }
        }
    }
    const std::string table = MatchTableFileName(matchFile);
    // The matchset file and its table must also not name the same file as each other.
    if (taken.contains(FileIdentity(matchFile)) || taken.contains(FileIdentity(table)) ||
        FileIdentity(matchFile) == FileIdentity(table)) {
        Warn(ui_, matchFile, "MatchsetDateiBelegt");
        return false;
    }
    return true;
}

bool MatchsetCommands::Save() {
    MatchType& matchset = workspace_.Matchset;
    const std::vector<std::string> gelFiles = GelFiles(matchset);
    if (!CanSave(matchset.FileName, gelFiles)) {
        return false;
    }
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        // Every gel's changes are calculated before any snapshot is taken.
        matchset.Images[image]->CalcChanges(progress_);
    }
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        GelDocument& gel = *matchset.Images[image];
        SnapshotSpots(matchset, image, gel);
        // Example: SpotCount 50 with spots 49 and 50 having SpotX 0 leaves 48. This lowers the
        // gel's own SpotCount, not only the stored count.
        gel.SpotCount = Min(gel.SpotCount, MaxSpots);
        while (gel.SpotCount > 0 && gel.Spots.SpotX[gel.SpotCount] <= 0) {
            --gel.SpotCount;
        }
        matchset.SpotCounts[image - 1] = static_cast<int16_t>(gel.SpotCount);
    }

    try {
        // Every file goes to its temporary file first; nothing is replaced until all are
        // on the disk. The gels are locked in the order of their paths, so that two
        // programs saving matchsets with common gels cannot wait for each other.
        Calibration calibration(matchset, ui_);
        SaveSet matchFiles(MatchFiles(matchset.FileName));
        AtomicFile* file = nullptr;
        const SaveSet* failed = nullptr;
        // The chain stops at the first step that fails: the table is written and finished before
        // the matchset file.
        if (!(matchFiles.Lock() && (file = matchFiles.Begin(1)) != nullptr &&
              WriteMatchTable(*file, matchset, calibration, DecimalSeparator) &&
              matchFiles.Finish(1) && (file = matchFiles.Begin(0)) != nullptr &&
              WriteMatchFile(*file, matchset, gelFiles) && matchFiles.Finish(0))) {
            failed = &matchFiles;
        }
        std::vector<GelDocument*> gels(matchset.Images.begin() + 1,
                                       matchset.Images.begin() + 1 + matchset.ImageCount);
        std::sort(gels.begin(), gels.end(), [](const GelDocument* a, const GelDocument* b) {
            return FileIdentity(a->Caption) < FileIdentity(b->Caption);
        });
        std::vector<std::unique_ptr<SaveSet>> gelSets;
        for (GelDocument* gel : gels) {
            // After the first failure no further gel is locked or written.
            if (failed != nullptr) {
                break;
            }
            auto& set = gelSets.emplace_back(std::make_unique<SaveSet>(gel->SaveFiles()));
            if (!set->Lock() || !gel->WriteSaveFiles(*set)) {
                failed = set.get();
            }
        }
        // Commits follow the same order as the header describes: the matchset's files first, then
        // each gel's set. A failed commit stops every later one.
        if (failed == nullptr && !matchFiles.Commit()) {
            failed = &matchFiles;
        }
        for (const auto& set : gelSets) {
            if (failed == nullptr && !set->Commit()) {
                failed = set.get();
            }
        }
        if (failed != nullptr) {
            // Only the first set that failed is reported.
            GelDocument::ReportSaveFailure(*failed, ui_);
            return false;
        }
    } catch (const std::bad_alloc&) {
        ui_.Ask(Message::Text("Info"),
                Message::Text("File " + matchset.FileName + " ")
                    .AddKey("KannNichtErstelltWerden")
                    .AddText("\r\n")
                    .AddKey(OutOfMemoryKey),
                Buttons::Ok, Icon::Information);
        return false;
    }
    // The gels are marked unmodified only after every set was committed.
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        matchset.Images[image]->Modified = false;
    }
    matchset.Changed = false;
    return true;
}

bool MatchsetCommands::MatchsetSichern() {
    MatchType& matchset = workspace_.Matchset;
    if (!matchset.IsOpen) {
        return false;
    }
    if (matchset.FileName.empty()) {
        // Without a chooser the name stays empty, and nothing is saved.
        const std::string chosen = ChooseMatchFile ? ChooseMatchFile(matchset.FileName) : "";
        return !chosen.empty() && MatchsetSichernUnter(chosen);
    }
    return Save();
}

bool MatchsetCommands::MatchsetSichernUnter(const std::string& matchFile) {
    MatchType& matchset = workspace_.Matchset;
    if (!matchset.IsOpen || matchFile.empty()) {
        return false;
    }
    const fs::path folder = fs::path(matchFile).parent_path();
    std::vector<std::string> targets;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        // Each gel keeps its file name in the new folder. Example: "/d/set" with caption
        // "/x/gel1.tif" gives "/d/gel1.tif".
        targets.push_back((folder / fs::path(matchset.Images[image]->Caption).filename()).string());
    }
    if (!CanSave(matchFile, targets)) {
        return false;
    }
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        std::error_code error;
        const std::string& target = targets[image - 1];
        // Only a file that exists and is not the gel's current file counts as one being replaced.
        // A single Yes covers all gels, hence the break.
        if (fs::exists(target, error) && !SameFile(target, matchset.Images[image]->Caption)) {
            if (ui_.Ask(Message::Key("MatchsetSichern"), Message::Key("SollBilderÜberschreiben"),
                        Buttons::YesNo, Icon::Question) != Answer::Yes) {
                return false;
            }
            break;
        }
    }

    const std::vector<std::string> formerFiles = GelFiles(matchset);
    const std::string formerName = matchset.FileName;
    // Save reads FileName and the captions, so they are switched before it runs and restored if it
    // fails.
    matchset.FileName = matchFile;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        matchset.Images[image]->Caption = targets[image - 1];
    }
    if (Save()) {
        return true;
    }
    matchset.FileName = formerName;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        matchset.Images[image]->Caption = formerFiles[image - 1];
    }
    return false;
}

MatchsetClosing MatchsetCommands::MatchsetSchliessen() {
    MatchType& matchset = workspace_.Matchset;
    if (!matchset.IsOpen) {
        // An already closed matchset counts as closed, with no gels to hand back.
        return {true, {}};
    }
    bool changed = matchset.Changed;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        const GelDocument& gel = *matchset.Images[image];
        // A gel whose spot table is not valid also counts as changed.
        changed = changed || gel.Modified || !gel.SpotsValid;
    }
    if (changed) {
        switch (ui_.Ask(Message::Text("Gelmira"), Message::Key("SollMatchsetSichern"),
                        Buttons::YesNoCancel, Icon::Question)) {
            case Answer::Yes:
                // Closing after a failed save would lose the work the save was to keep.
                if (!MatchsetSichern()) {
                    return {false, {}};
                }
                break;
            case Answer::No:
                for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
                    matchset.Images[image]->Modified = false;
                    matchset.Images[image]->SpotsValid = true;
                }
                break;
            // Cancel, and any other answer, keeps the matchset open.
            default:
                return {false, {}};
        }
    }
    MatchsetClosing closing{true, {}};
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        closing.Gels.push_back(matchset.Images[image]);
    }
    // Only the open state and the gel slots are cleared; the table and snapshot stay until a new
    // matchset resets them or a file replaces them.
    matchset.IsOpen = false;
    matchset.ImageCount = 0;
    matchset.Images.fill(nullptr);
    return closing;
}

}  // namespace gelmira
