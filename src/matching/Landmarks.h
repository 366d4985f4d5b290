#pragma once

// Landmarks: one spot per gel that the user knows to be the same protein, confirmed as a
// row of their own before the first match row. At least three are needed before matching.

#include <cstdint>
#include <span>

#include "core/Interaction.h"
#include "matching/Matchset.h"

namespace gelmira {

// Whether `spot` may be picked for a landmark in gel `image`: only a spot in no row
// (Unassigned) may. Any other is refused with "NurSpotsOhneZuordnung" (title "Matching").
bool MayPickLandmark(const MatchType& matchset, int32_t image, int32_t spot,
                     UserInterface& ui);

// Confirms the picked spots (one per gel, gels 1..ImageCount in order) as the next
// landmark: LandmarkCount grows by one, the landmark row holds the picks, and their status
// becomes Landmark. Every pick must be allowed by MayPickLandmark, and there must be one per
// gel; otherwise nothing changes and the result is false. A match row that is in the way of
// the new landmark row is moved to a free row first, so that its spots keep their row.
bool ConfirmLandmark(MatchType& matchset, std::span<const int32_t> picks, UserInterface& ui);

}  // namespace gelmira
