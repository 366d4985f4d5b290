/*
 * Keeps a matchset's match rows and per-spot statuses consistent. FindRow scans one gel's column
 * of the table for a spot. RefreshStatus derives a spot's status from how many gels share its row.
 * ReplaceSpotInRows rewrites a spot's entries and refreshes every member of each row it touches.
 * FreeRow reuses an empty row after the landmarks or appends one, and SnapshotSpots copies a gel's
 * spot table into the matchset's attribute cubes. In this file a status is written only in
 * RefreshStatus, which reports each change through StatusChanged.
 */
#include "matching/Matchset.h"

#include "document/GelDocument.h"

namespace gelmira {

namespace {

// Spot numbers are 1-based, so 0 is rejected; 0 is the table's marker for an empty entry.
bool IsSpotNumber(int32_t spot) {
    return spot >= 1 && spot <= MaxSpots;
}

// Only slots of gels actually added count, even though the arrays are sized for MaxMatchImages.
bool IsImage(const MatchType& matchset, int32_t image) {
    return image >= 1 && image <= matchset.ImageCount;
}

}  // namespace

// Any value outside the five statuses, for example 7, falls through to the default key.
const char* MatchStatusKey(uint16_t status) {
    switch (status) {
        case Unpaired:
            return "KeinenPartner";
        case Excluded:
            return "Ausgeschlossen";
        case Unassigned:
            return "Mehrdeutig";
        case Landmark:
            return "Landmark";
        case Paired:
            return "MindestensEinenPartner";
        default:
            return "NichtDefiniert";
    }
}

// Accepts any slot 1..MaxMatchImages, not only 1..ImageCount, and returns the first matching row
// only, so later rows holding the same spot are not reported.
int32_t FindRow(const MatchType& matchset, int32_t image, int32_t spot) {
    if (image < 1 || image > MaxMatchImages) {
        return 0;
    }
    // One gel's entries lie side by side in memory, row 1 first.
    const uint16_t* entries = &matchset.Table.Item(1, image);
    // Clamping keeps the pointer walk inside the column; a RowCount of 0 or below scans nothing
    // and gives 0.
    const int32_t rows = Min(matchset.RowCount, MaxMatchRows);
    for (int32_t row = 1; row <= rows; ++row) {
        // The pointer starts at row 1, so row r sits at offset r - 1.
        if (entries[row - 1] == spot) {
            return row;
        }
    }
    return 0;
}

void RefreshStatus(MatchType& matchset, int32_t image, int32_t spot) {
    if (!IsImage(matchset, image) || !IsSpotNumber(spot)) {
        return;
    }
    const int32_t row = FindRow(matchset, image, spot);
    // Stays Unassigned when the spot is in no row; any former status, Landmark or Excluded
    // included, is replaced by the derived one.
    uint16_t status = Unassigned;
    if (row > 0) {
        int32_t members = 0;
        for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
            members += matchset.Table.Item(row, gel) > 0 ? 1 : 0;
        }
        // Example: a row holding spot 5 of gel 1 and spot 9 of gel 3 gives members 2 and Paired; a
        // row holding only spot 5 gives 1 and Unpaired.
        status = members == 1 ? Unpaired : Paired;
    }
    uint16_t& stored = matchset.Status(image, spot);
    // Returning early keeps the listener from hearing statuses that did not change.
    if (stored == status) {
        return;
    }
    stored = status;
    if (matchset.StatusChanged) {
        matchset.StatusChanged(image, spot);
    }
}

void ReplaceSpotInRows(MatchType& matchset, int32_t image, int32_t spot, int32_t newSpot) {
    // An empty entry is no spot: replacing 0 would fill every free place of the gel.
    if (!IsImage(matchset, image) || !IsSpotNumber(spot) || newSpot < 0 || newSpot > MaxSpots) {
        return;
    }
    // Unlike FindRow, every row holding the spot is rewritten, not only the first.
    for (int32_t row = 1; row <= matchset.RowCount; ++row) {
        uint16_t& entry = matchset.Table.Item(row, image);
        if (entry != spot) {
            continue;
        }
        entry = static_cast<uint16_t>(newSpot);
        // Runs after the entry is cleared, so FindRow finds the next row still holding the spot,
        // or none, giving Unassigned.
        RefreshStatus(matchset, image, spot);
        // The remaining members, the new spot included, are refreshed because losing a partner
        // changes their status. Example: a row holding gel 1 spot 5 and gel 2 spot 9; replacing 5
        // by 0 makes spot 5 Unassigned and spot 9 Unpaired.
        for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
            const int32_t member = matchset.Table.Item(row, gel);
            if (member > 0) {
                RefreshStatus(matchset, gel, member);
            }
        }
    }
}

int32_t FreeRow(MatchType& matchset) {
    // The landmark rows stay landmark rows even when emptied (a landmark picked anew is
    // confirmed into a new row), so a free row is sought after them only: a match row put
    // there would count as a landmark for the calibration and be kept from the automatic
    // matching.
    for (int32_t row = matchset.LandmarkCount + 1; row <= matchset.RowCount; ++row) {
        bool empty = true;
        // Stops at the first filled entry; only gels 1..ImageCount are checked.
        for (int32_t gel = 1; gel <= matchset.ImageCount && empty; ++gel) {
            empty = matchset.Table.Item(row, gel) == 0;
        }
        if (empty) {
            return row;
        }
    }
    // Every row is in use and none is empty, so no row can be given.
    if (matchset.RowCount >= MaxMatchRows) {
        return 0;
    }
    // The appended row's entries for gels 1..ImageCount are zeroed so it starts empty.
    ++matchset.RowCount;
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        matchset.Table.Item(matchset.RowCount, gel) = 0;
    }
    return matchset.RowCount;
}

// Copies attributes for every number 1..MaxSpots, not only up to the gel's SpotCount. The
// coordinates and flag go into 16-bit fields, and UpDateMatchset reads them back as int16_t for
// its comparison.
void SnapshotSpots(MatchType& matchset, int32_t image, const GelDocument& gel) {
    const TSpotTable& spots = gel.Spots;
    for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
        matchset.SpotData.Item(image, DataX, spot) = static_cast<uint16_t>(spots.SpotX[spot]);
        matchset.SpotData.Item(image, DataY, spot) = static_cast<uint16_t>(spots.SpotY[spot]);
        matchset.SpotData.Item(image, DataFlag, spot) = static_cast<uint16_t>(spots.SpotFlag[spot]);
        matchset.SpotValues.Item(image, ValueArea, spot) = spots.SpotArea[spot];
        matchset.SpotValues.Item(image, ValueInten, spot) = spots.SpotInten[spot];
        matchset.SpotValues.Item(image, ValueMinOD, spot) = spots.SpotMinOD[spot];
        matchset.SpotValues.Item(image, ValueMaxOD, spot) = spots.SpotMaxOD[spot];
        matchset.SpotValues.Item(image, ValuePI, spot) = spots.SpotPI[spot];
        matchset.SpotValues.Item(image, ValueMW, spot) = spots.SpotMW[spot];
    }
}

}  // namespace gelmira
