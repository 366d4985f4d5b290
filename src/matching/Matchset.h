#pragma once

// The matchset: up to ten gels grouped for matching, with a snapshot of each gel's spots, a
// match status per spot and the table of match rows. A row names at most one spot per gel,
// and the spots of one row are the same protein; rows 1..LandmarkCount are the landmarks.
// There is one matchset at a time; the workspace holds it. It refers to its gels' documents
// and owns none of them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Arrays.h"
#include "core/SpotTable.h"

namespace gelmira {

class GelDocument;

constexpr int MaxMatchImages = 10;
constexpr int MaxMatchRows = 15000;

// The match status of a spot, kept in attribute 5 of SpotData.
enum MatchStatus : uint16_t {
    Unpaired = 0,    // in a row without partners; during automatic matching: still to match
    Excluded = 1,    // excluded from matching by the user, or a deleted spot
    Unassigned = 2,  // in no row; also a candidate the automatic matching found ambiguous
    Landmark = 3,    // member of a landmark row
    Paired = 4,      // in a row with at least one partner
};

// The message key of a status's read-out; "NichtDefiniert" for any other value.
const char* MatchStatusKey(uint16_t status);

// Attributes of SpotData (16-bit) and SpotValues (floats), 1-based.
enum SpotDataAttribute : int32_t {
    DataSpot = 1,  // the spot's own number
    DataX = 2,     // SpotX
    DataY = 3,     // SpotY
    DataFlag = 4,  // SpotFlag
    DataStatus = 5,
};
enum SpotValueAttribute : int32_t {
    ValueArea = 1,
    ValueInten = 2,
    ValueMinOD = 3,
    ValueMaxOD = 4,
    ValuePI = 5,
    ValueMW = 6,
};

struct MatchType {
    MatchType() {
        Table.Init(MaxMatchRows, MaxMatchImages);
        SpotData.Init(MaxMatchImages, DataStatus, MaxSpots);
        SpotValues.Init(MaxMatchImages, ValueMW, MaxSpots);
    }

    bool IsOpen = false;
    bool Changed = false;        // changed since it was loaded or saved
    std::string FileName;        // empty for a new, unsaved matchset
    int32_t ImageCount = 0;      // 0..10
    // The gels, 1..ImageCount; a gel's MatchIndex is its index here.
    std::array<GelDocument*, MaxMatchImages + 1> Images{};
    // Table.Item(row, image): the spot of that gel in that match row, 0 = none.
    TWordArray Table;            // 15000 columns (rows) x 10 rows (images)
    TWordCube SpotData;          // Item(image, attribute, spot): 10 x 5 x 1500
    TRealCube SpotValues;        // Item(image, attribute, spot): 10 x 6 x 1500
    std::array<int16_t, MaxMatchImages> SpotCounts{};  // gel 1 first
    std::array<uint8_t, 40> Spare{};
    int16_t RowCount = 0;
    int16_t LandmarkCount = 0;

    // Hears every status that changed through the row operations (to repaint the spot).
    std::function<void(int32_t image, int32_t spot)> StatusChanged;

    uint16_t& Status(int32_t image, int32_t spot) { return SpotData.Item(image, DataStatus, spot); }
    uint16_t Status(int32_t image, int32_t spot) const {
        return SpotData.Item(image, DataStatus, spot);
    }
};

// The first row 1..RowCount that holds `spot` for gel `image`; 0 if none.
int32_t FindRow(const MatchType& matchset, int32_t image, int32_t spot);
// Sets every entry `spot` of gel `image` in rows 1..RowCount to `newSpot` and refreshes the
// statuses: of `spot`, then of every gel's entry in those rows. With 0 the spot leaves its
// row.
void ReplaceSpotInRows(MatchType& matchset, int32_t image, int32_t spot, int32_t newSpot);
// The first row after the landmark rows whose entries for gels 1..ImageCount are all 0;
// else a new row at the end, its entries 0; 0 when all MaxMatchRows rows are in use.
int32_t FreeRow(MatchType& matchset);
// The status a spot's rows give it: Unassigned in no row, Unpaired alone in its row, Paired
// with partners. Written (and reported through StatusChanged) only when it differs.
void RefreshStatus(MatchType& matchset, int32_t image, int32_t spot);

// Takes attributes 2 to 4 of SpotData and all of SpotValues for gel `image` from the gel's
// spot table, for every spot number 1..MaxSpots; the statuses stay.
void SnapshotSpots(MatchType& matchset, int32_t image, const GelDocument& gel);

}  // namespace gelmira
