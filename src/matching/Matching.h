#pragma once

// Automatic matching: which spots of the matchset's gels are the same protein. The gels are
// taken pairwise; the first gel of each pair is registered onto the second by an iterative
// fit that starts from the landmarks and a wide capture radius (a translation, then an
// affine and then a quadratic distortion, the radius shrinking to 10 pixels), every spot is
// scored against the spots of the other gel, ambiguities and conflicts are resolved, and the
// result becomes match rows and match statuses. Landmark rows are kept; every other row is
// rebuilt.
//
// The arithmetic is fixed so that every platform gives the same rows: coordinates are
// signed 16-bit, centred on each gel's analysed region; scores are computed in double and
// kept as 4-byte floats before they are compared; the least squares run in double.

#include <cstdint>

#include "core/Interaction.h"
#include "matching/Matchset.h"

namespace gelmira {

// Text of the box a singular least-squares system shows (no title, not looked up).
inline constexpr const char* SingularFitText = "Fehler in Solve ! (SmtInv)";

// The capture settings of the matching dialog: the rounds of the coarse phases.
constexpr int32_t CaptureNone = 0;
constexpr int32_t CaptureNormal = 5;
constexpr int32_t CaptureLarge = 30;
constexpr int32_t MaxCapture = 50;

// The matching routine on the matchset's snapshot (SpotData coordinates already centred):
// RowCount starts again after the landmark rows, each gel pair (a, b), a < b, is registered
// and scored, unique matches go into rows, ambiguous and conflicting spots become
// Unassigned, and every spot still Unpaired at the end gets a row of its own. Changes only
// Table, RowCount and the statuses. `capture` is the number of coarse rounds (0..50). A
// singular fit shows SingularFitText through `ui`, and that round moves nothing.
void MatchSpots(MatchType& matchset, int32_t capture, UserInterface& ui);

// The matching command after its checks: brings every gel's spot table up to date, takes the
// snapshot of the spots (positions, flags, values, counts) with their statuses made ready
// (Unassigned and Paired become Unpaired, deleted spots Excluded; Excluded and Landmark
// stay), clears the rows after the landmarks, centres the coordinates on each gel's region,
// runs MatchSpots, takes the centring back and marks the matchset changed. Fewer than three
// landmarks: "ZuwenigLandmarks" (title "Matching", warning) and nothing changes; the result
// says whether it matched.
bool AutomatischesMatching(MatchType& matchset, int32_t capture, UserInterface& ui,
                           Progress& progress);

}  // namespace gelmira
