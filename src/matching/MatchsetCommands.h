#pragma once

// The matchset commands of the "Datei" menu without any window: new matchset, add image,
// open, save, save as and close, with the consistency check after opening. The main window
// and gelmira-cli run the same code; the caller chooses the files (the dialogs stay with
// the window), shows the match status window, sets the tool mode and paints the gels.
//
// A matchset is saved with all its files or none: the matchset file, the exported table
// and every gel's image, analysis and spot list are first written to temporary files, each
// file set under its own lock; only when all of them are on the disk are they put in
// place, the matchset's two files together and then each gel's three together. A failure
// before that leaves every old file. Should the program stop between putting the
// matchset's files and a gel's files in place, the consistency check of the next opening
// drops the assignments of the spots that differ.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Interaction.h"
#include "matching/Workspace.h"

namespace gelmira {

class GelDocument;

// Adds an opened gel to the matchset as gel ImageCount + 1: each spot's identity is its
// number, and its status Unassigned, or Excluded for a deleted spot (SpotX 0 below
// SpotCount). The gel's column of the table is emptied, so a column a loaded file left
// filled cannot put the new gel into rows. Changed is set. False, and nothing changes,
// when the matchset already has ten gels.
bool NeuesMatchBild(MatchType& matchset, GelDocument& gel);

// The check after opening: every spot of every gel whose position, count or intensity
// differs from the matchset's snapshot leaves its rows, and Changed is set. The file holds
// no values of spots above StoredValueSpots, so those are checked by position only. When
// anything differed, "ÄnderungenVerarbeitet" is shown once. The result says whether
// anything differed.
bool UpDateMatchset(MatchType& matchset, UserInterface& ui);

// What closing the matchset left: whether it is closed, and its former gels, which are
// still in the workspace for the caller to close (the window closes their windows, which
// frees them; the command-line tool closes them in the workspace).
struct MatchsetClosing {
    bool Closed = false;
    std::vector<GelDocument*> Gels;
};

class MatchsetCommands {
public:
    MatchsetCommands(Workspace& workspace, UserInterface& ui, Progress& progress)
        : workspace_(workspace), ui_(ui), progress_(progress) {}

    // The decimal separator of the factors in the exported table: the locale's in the
    // window, '.' in the command-line tool.
    char DecimalSeparator = '.';
    // Asks for the matchset file to save a matchset under that has none yet (the dialog
    // "Matchset sichern", proposing `proposed`); empty when the user cancels. Without it,
    // such a matchset is not saved.
    std::function<std::string(const std::string& proposed)> ChooseMatchFile;

    // A new matchset whose first gel is the image at `image`. Only while no gel is open:
    // the caller closes the open matchset (MatchsetSchliessen) or the open gels first.
    // Nothing changes when the image is refused; the result is the gel, else nullptr.
    GelDocument* NeuesMatchset(const std::string& image);

    // Whether another gel may be added; with ten, "ZuvieleBilder" is shown. Asked before
    // the user picks the image.
    bool MayAddImage();
    // Adds the image at `image` as the next gel. nullptr, with a message, when the
    // matchset is full, the image is already one of its gels, or it is refused.
    GelDocument* BildHinzufuegen(const std::string& image);

    // Opens the matchset file `matchFile` with its gels, in slot order, and runs the
    // consistency check. Only while no gel is open. A file that is not a matchset gives
    // "MatchFileNichtGeöffnet", a damaged one "MatchDateiBeschädigt" with the reason; a gel
    // that is missing or refused is named with "MatchsetBildFehlt". In each of these cases
    // nothing is opened: without one of its gels, the rows of the gels after it would fall
    // to the wrong gels. The result says whether the matchset is open.
    bool MatchsetOeffnen(const std::string& matchFile);

    // Saves the matchset under its FileName; one that has none yet is saved as the file
    // ChooseMatchFile gives. The spot tables are brought up to date, the snapshot taken
    // (SpotCount lowered past trailing deleted spots), the table, the matchset file and
    // every gel written. Refused with a message, before anything is written, when a gel's
    // path is longer than a name slot holds, two gels are one file, or the matchset's file
    // or table would be one of a gel's files. True when everything was saved.
    bool MatchsetSichern();
    // Saves the matchset as `matchFile`, and every gel into that file's folder under its own
    // name. When that replaces files other than the gels' own, "SollBilderÜberschreiben" is
    // asked once; No saves nothing. A save that fails leaves FileName and the gels' paths
    // as they were.
    bool MatchsetSichernUnter(const std::string& matchFile);

    // Closes the matchset. When it or a gel changed, "SollMatchsetSichern" is asked: Cancel
    // keeps it open, Yes saves it (a save that fails or is cancelled keeps it open too), No
    // marks the gels unchanged so that their windows do not ask again.
    MatchsetClosing MatchsetSchliessen();

private:
    // Every gel's file, the matchset file and its table can be saved as one: false, with a
    // message, when a path is too long for a name slot, two of them are one file, or the
    // matchset's files are a gel's.
    bool CanSave(const std::string& matchFile, const std::vector<std::string>& gelFiles);
    bool Save();

    Workspace& workspace_;
    UserInterface& ui_;
    Progress& progress_;
};

}  // namespace gelmira
