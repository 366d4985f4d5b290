/*
 * Checks single landmark picks and turns a full set of picks into the next landmark row.
 * ConfirmLandmark checks the arguments and every pick through MayPickLandmark before writing
 * anything. It then clears the row just after the existing landmarks by moving any match row found
 * there, and only then grows LandmarkCount and RowCount, stores the picks and marks them Landmark.
 */
#include "matching/Landmarks.h"

#include <algorithm>

#include "core/SpotTable.h"

namespace gelmira {

bool MayPickLandmark(const MatchType& matchset, int32_t image, int32_t spot,
                     UserInterface& ui) {
    if (image >= 1 && image <= matchset.ImageCount && spot >= 1 && spot <= MaxSpots &&
        matchset.Status(image, spot) == Unassigned) {
        return true;
    }
    // Out-of-range gel or spot numbers get the same message as a spot that already has a status.
    ui.Ask(Message::Text("Matching"), Message::Key("NurSpotsOhneZuordnung"), Buttons::Ok,
           Icon::None);
    return false;
}

bool ConfirmLandmark(MatchType& matchset, std::span<const int32_t> picks, UserInterface& ui) {
    const int32_t images = matchset.ImageCount;
    if (images < 1 || static_cast<int32_t>(picks.size()) != images ||
        matchset.LandmarkCount >= MaxMatchRows) {
        return false;
    }
    // Picks are checked in gel order; the first refused one shows its message and returns before
    // anything is written.
    for (int32_t gel = 1; gel <= images; ++gel) {
        if (!MayPickLandmark(matchset, gel, picks[gel - 1], ui)) {
            return false;
        }
    }
    const int32_t row = matchset.LandmarkCount + 1;
    // A match row where the landmark goes moves to the end (or a free row) first.
    if (row <= matchset.RowCount) {
        bool used = false;
        for (int32_t gel = 1; gel <= MaxMatchImages; ++gel) {
            used = used || matchset.Table.Item(row, gel) != 0;
        }
        if (used) {
            matchset.LandmarkCount = static_cast<int16_t>(row);  // keeps FreeRow off it
            const int32_t to = FreeRow(matchset);
            // Restored before the failure check, so a missing free row leaves LandmarkCount as it
            // was.
            matchset.LandmarkCount = static_cast<int16_t>(row - 1);
            if (to == 0) {
                return false;
            }
            for (int32_t gel = 1; gel <= MaxMatchImages; ++gel) {
                matchset.Table.Item(to, gel) = matchset.Table.Item(row, gel);
                matchset.Table.Item(row, gel) = 0;
            }
        }
    }
    matchset.LandmarkCount = static_cast<int16_t>(row);
    matchset.RowCount = static_cast<int16_t>(std::max<int32_t>(matchset.RowCount, row));
    for (int32_t gel = 1; gel <= images; ++gel) {
        const int32_t spot = picks[gel - 1];
        matchset.Table.Item(row, gel) = static_cast<uint16_t>(spot);
        matchset.Status(gel, spot) = Landmark;
        if (matchset.StatusChanged) {
            matchset.StatusChanged(gel, spot);
        }
    }
    return true;
}

}  // namespace gelmira
