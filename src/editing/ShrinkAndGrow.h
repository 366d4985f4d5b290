#pragma once

// The command "ShrinkAndGrow" on a gel, for the window and the command-line tool alike:
// the model-fitting spot detection replaces the whole label map. The map before it is kept
// as the undo point, so "Rückgängig" brings the previous analysis back.

#include <cstdint>

#include "core/Interaction.h"
#include "detection/ShrinkGrow.h"
#include "editing/LabelEdits.h"

namespace gelmira {

// Message key of the note that more spots were found than the spot table holds.
inline constexpr const char* ShrinkGrowTooManySpotsKey = "ShrinkGrowZuVieleSpots";

struct ShrinkGrowOutcome {
    // False only when the memory for the working surfaces could not be had: the analysis is
    // as it was and Warning says so.
    bool Changed = false;
    int32_t Spots = 0;     // the new SpotCount
    int32_t Accepted = 0;  // spots found; above MaxSpots only the first MaxSpots are kept
    // For the user after the new analysis is shown: that spots beyond MaxSpots were left
    // out, or that memory ran out. Empty otherwise.
    Message Warning;
};

// Runs shrink and grow on the gel behind `edits` (ShrinkGrowLabels, with the status texts
// and gauge on `progress`), stores the whole label map as the undo point (UndoSpeichern),
// puts the new labels in its place with SpotCount = the number of spots drawn, recomputes
// the spot table (CalcChanges), hides the gauge, clears the status and tells the listeners
// the whole image. ImageData is not changed.
//
// A window calls it with options.ProcessMessages handling its pending events; while the
// call runs it must keep every other command off this gel (phase 1 hands events out).
ShrinkGrowOutcome ShrinkAndGrow(LabelEdits& edits, Progress& progress,
                                const ShrinkGrowOptions& options = {});

}  // namespace gelmira
