/*
 * Lets edits made on one gel reach the matchset. Each method looks up the gel's slot with
 * workspace_.MatchIndex(gel_) and does nothing when that slot is 0 or below.
 */
#include "matching/MatchsetGelEdits.h"

namespace gelmira {

bool MatchsetGelEdits::IsLandmark(int32_t spot) const {
    const int32_t image = workspace_.MatchIndex(gel_);
    return image > 0 && spot >= 1 && spot <= MaxSpots &&
           workspace_.Matchset.Status(image, spot) == Landmark;
}

void MatchsetGelEdits::ReplaceSpotInRows(int32_t spot) {
    const int32_t image = workspace_.MatchIndex(gel_);
    if (image > 0) {
        // Replacing with 0 removes the spot from all its rows and refreshes its former partners'
        // statuses.
        gelmira::ReplaceSpotInRows(workspace_.Matchset, image, spot, 0);
    }
}

void MatchsetGelEdits::SetUnassigned(int32_t spot) {
    MatchType& matchset = workspace_.Matchset;
    const int32_t image = workspace_.MatchIndex(gel_);
    // An already Unassigned spot is left alone, so the listener hears only real changes; no row is
    // touched here.
    if (image < 1 || spot < 1 || spot > MaxSpots || matchset.Status(image, spot) == Unassigned) {
        return;
    }
    matchset.Status(image, spot) = Unassigned;
    if (matchset.StatusChanged) {
        matchset.StatusChanged(image, spot);
    }
}

}  // namespace gelmira
