#pragma once

// The tool modes: what a click in a gel picture does. The main window holds the current one
// for all gel windows. Each mode is named after the command that chooses it; the numbers
// are the modes' own and index the table of their commands, buttons and cursors.

#include <cstdint>

namespace gelmira {

enum class Tool : uint8_t {
    None = 0,                 // no gel open
    AnalyseZeigen = 1,        // show spot data; also chosen by SpotSuchen and by opening
    EditLoeschen = 2,         // delete a spot
    BereichLoeschen = 3,      // delete the spots in an area
    EditVerbind = 4,          // join spots
    EditTrennen = 5,          // split a spot
    EditNeu = 6,              // add a spot
    Intensitaetsprofil = 7,   // intensity profile
    MarkGesaettigte = 8,      // mark saturated spots
    MarkDruck = 9,            // mark spots for printing
    MarkEichspots = 10,       // mark calibration spots
    MarkPiMol = 11,           // mark pI/MW marker spots
    LandmarksSetzen = 12,     // set landmarks; also chosen by a new matchset
    SpotsAusschliessen = 13,  // exclude spots from matching
    ManuellesMatching = 14,   // manual matching
    Spotgraphen = 15,         // spot graphs
    EditZauber = 16,          // magic wand
};

constexpr Tool LastTool = Tool::EditZauber;

// The modes that show the tags of the marked spots.
constexpr bool ShowsTags(Tool mode) {
    return mode >= Tool::MarkGesaettigte && mode <= Tool::ManuellesMatching;
}

}  // namespace gelmira
