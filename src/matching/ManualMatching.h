#pragma once

// The matching tools of the gel windows without any window: picking landmarks (mode 12),
// excluding spots (mode 13), building match rows by hand (mode 14) and deleting all
// matching. A pick is the spot chosen in one gel for the pending landmark or manual row;
// the picks live with the caller (one per gel, index = MatchIndex, 0 = none) and are what
// the tags show. Status changes go through the matchset's StatusChanged, so the windows
// repaint the spots.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Interaction.h"
#include "matching/Matchset.h"

namespace gelmira {

using MatchPicks = std::array<int32_t, MaxMatchImages + 1>;

// Whether every gel of the matchset has a pick (a landmark can be confirmed), and whether
// any has (a manual row can be stored).
bool EveryGelPicked(const MatchType& matchset, const MatchPicks& picks);
bool AnyGelPicked(const MatchType& matchset, const MatchPicks& picks);
// The next gel without a pick after `image`, counting upwards and wrapping from the last
// gel to gel 1; 0 when every gel has one.
int32_t NextGelWithoutPick(const MatchType& matchset, const MatchPicks& picks, int32_t image);

// Mode 12, a click on spot `spot` of gel `image`. A landmark's row is emptied first (it
// stays a landmark row, its spots become unassigned; the gels whose entries were emptied
// are listed in `emptied`) and the spot is picked; an unassigned spot is picked; any other
// is refused with "NurSpotsOhneZuordnung". The result says whether the spot is picked.
bool PickLandmarkSpot(MatchType& matchset, MatchPicks& picks, int32_t image, int32_t spot,
                      UserInterface& ui, std::vector<int32_t>* emptied = nullptr);
// The landmark OK: the picks become the next landmark row (ConfirmLandmark) and are
// cleared. False, and nothing changes, unless every gel has a pick.
bool ConfirmLandmarkPicks(MatchType& matchset, MatchPicks& picks, UserInterface& ui);

// Mode 13, a click on spot `spot` of gel `image`: a landmark is refused with
// "LandmarksNichtEditieren"; an excluded spot becomes unassigned; any other leaves its rows
// and is excluded. The result says whether the status changed.
bool ExcludeSpot(MatchType& matchset, int32_t image, int32_t spot, UserInterface& ui);

// Mode 14, a click on spot `spot` of gel `image`. A landmark is refused with
// "LandmarksNichtEditieren". With no pick pending, a spot in a row takes that row apart:
// its spots leave the row and become the picks of their gels. Otherwise the spot becomes
// its gel's pick, or stops being it when it was. The result is false for a refusal.
bool ManualMatchClick(MatchType& matchset, MatchPicks& picks, int32_t image, int32_t spot,
                      UserInterface& ui);
// The manual OK: the picks leave any row they are in and together make a free row; a row
// of one pick leaves that spot unpaired. The picks are cleared. False when there is none
// or no row is free.
bool StoreManualRow(MatchType& matchset, MatchPicks& picks);

// "Matching löschen" after the user agreed: every gel's spot table brought up to date and
// taken as the snapshot, every status Unassigned except deleted spots (Excluded), landmarks
// and exclusions included; the counts, the table, the landmarks and rows cleared.
void DeleteMatching(MatchType& matchset, Progress& progress);

}  // namespace gelmira
