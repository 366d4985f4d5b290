/*
 * Carries out the click and OK actions of the landmark, exclusion and manual matching modes on a
 * matchset and a pick array held by the caller. Clicks check the gel and spot, refuse landmarks
 * where the mode may not edit them, and change picks, rows and statuses; the OK actions turn the
 * picks into a landmark or match row and clear them. Statuses go through SetStatus, which calls
 * StatusChanged only when the value differs, while spots leaving a row are handed to
 * RefreshStatus.
 */
#include "matching/ManualMatching.h"

#include <algorithm>
#include <span>

#include "core/SpotTable.h"
#include "document/GelDocument.h"
#include "matching/Landmarks.h"

namespace gelmira {

namespace {

bool IsSpot(const MatchType& matchset, int32_t image, int32_t spot) {
    return image >= 1 && image <= matchset.ImageCount && spot >= 1 && spot <= MaxSpots;
}

void SetStatus(MatchType& matchset, int32_t image, int32_t spot, uint16_t status) {
    uint16_t& stored = matchset.Status(image, spot);
    if (stored != status) {
        stored = status;
        if (matchset.StatusChanged) {
            matchset.StatusChanged(image, spot);
        }
    }
}

// Empties row `row`: every gel's spot leaves it; `taken` gets each spot as its gel's pick.
void EmptyRow(MatchType& matchset, int32_t row, MatchPicks* taken, std::vector<int32_t>* gels) {
    // Only gels 1..ImageCount are emptied; each entry is zeroed before RefreshStatus is called for
    // its spot, and gels are appended to `gels`, which is not cleared first.
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        const int32_t spot = matchset.Table.Item(row, gel);
        matchset.Table.Item(row, gel) = 0;
        if (spot > 0) {
            RefreshStatus(matchset, gel, spot);
            if (taken != nullptr) {
                (*taken)[gel] = spot;
            }
            if (gels != nullptr) {
                gels->push_back(gel);
            }
        }
    }
}

bool LandmarkRefused(const MatchType& matchset, int32_t image, int32_t spot, UserInterface& ui) {
    if (matchset.Status(image, spot) != Landmark) {
        return false;
    }
    ui.Ask(Message::Text("Gelmira"), Message::Key("LandmarksNichtEditieren"), Buttons::Ok,
           Icon::Warning);
    return true;
}

}  // namespace

bool EveryGelPicked(const MatchType& matchset, const MatchPicks& picks) {
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        if (picks[gel] == 0) {
            return false;
        }
    }
    // With no gels the loop finds nothing missing, so this check makes an empty matchset report
    // false.
    return matchset.ImageCount > 0;
}

bool AnyGelPicked(const MatchType& matchset, const MatchPicks& picks) {
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        if (picks[gel] != 0) {
            return true;
        }
    }
    return false;
}

int32_t NextGelWithoutPick(const MatchType& matchset, const MatchPicks& picks, int32_t image) {
    const int32_t gels = matchset.ImageCount;
    for (int32_t step = 1; step <= gels; ++step) {
        // Example with three gels and image 3: the steps give gels 1, 2, then 3, so `image` itself
        // is checked last; with no gels the loop never runs and there is no modulo by zero.
        const int32_t gel = (image - 1 + step) % gels + 1;
        if (picks[gel] == 0) {
            return gel;
        }
    }
    return 0;
}

bool PickLandmarkSpot(MatchType& matchset, MatchPicks& picks, int32_t image, int32_t spot,
                      UserInterface& ui, std::vector<int32_t>* emptied) {
    if (!IsSpot(matchset, image, spot)) {
        return false;
    }
    if (matchset.Status(image, spot) == Landmark) {
        // The landmark is taken back: its row stays a landmark row, with no spots.
        if (const int32_t row = FindRow(matchset, image, spot); row != 0) {
            EmptyRow(matchset, row, nullptr, emptied);
        }
        // The clicked spot is forced Unassigned after its row is emptied, so MayPickLandmark below
        // accepts it; LandmarkCount is untouched, so the emptied row stays among the landmark
        // rows.
        SetStatus(matchset, image, spot, Unassigned);
    }
    if (!MayPickLandmark(matchset, image, spot, ui)) {
        return false;
    }
    picks[image] = spot;
    return true;
}

bool ConfirmLandmarkPicks(MatchType& matchset, MatchPicks& picks, UserInterface& ui) {
    if (!EveryGelPicked(matchset, picks)) {
        return false;
    }
    // picks[0] is unused, so the span starts at gel 1 and gel g's pick sits at index g - 1, as
    // ConfirmLandmark reads it. On failure the picks are kept.
    const std::span<const int32_t> gels(&picks[1], static_cast<std::size_t>(matchset.ImageCount));
    if (!ConfirmLandmark(matchset, gels, ui)) {
        return false;
    }
    picks.fill(0);
    return true;
}

bool ExcludeSpot(MatchType& matchset, int32_t image, int32_t spot, UserInterface& ui) {
    if (!IsSpot(matchset, image, spot) || LandmarkRefused(matchset, image, spot, ui)) {
        return false;
    }
    if (matchset.Status(image, spot) == Excluded) {
        SetStatus(matchset, image, spot, Unassigned);
    } else {
        ReplaceSpotInRows(matchset, image, spot, 0);
        SetStatus(matchset, image, spot, Excluded);
    }
    return true;
}

bool ManualMatchClick(MatchType& matchset, MatchPicks& picks, int32_t image, int32_t spot,
                      UserInterface& ui) {
    if (!IsSpot(matchset, image, spot) || LandmarkRefused(matchset, image, spot, ui)) {
        return false;
    }
    if (!AnyGelPicked(matchset, picks)) {
        if (const int32_t row = FindRow(matchset, image, spot); row != 0) {
            // The row is taken apart for editing: its spots become the picks.
            EmptyRow(matchset, row, &picks, nullptr);
            return true;
        }
    }
    // Example: with picks[2] = 17, a click on spot 17 of gel 2 clears the pick and a click on spot
    // 20 replaces it.
    picks[image] = picks[image] == spot ? 0 : spot;
    return true;
}

bool StoreManualRow(MatchType& matchset, MatchPicks& picks) {
    if (!AnyGelPicked(matchset, picks)) {
        return false;
    }
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        if (picks[gel] != 0) {
            ReplaceSpotInRows(matchset, gel, picks[gel], 0);
        }
    }
    // The picks have already left their old rows here; if no row is free they stay picked but are
    // in no row.
    const int32_t row = FreeRow(matchset);
    if (row == 0) {
        return false;
    }
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        matchset.Table.Item(row, gel) = static_cast<uint16_t>(picks[gel]);
    }
    // Statuses are refreshed only after every entry of the new row is written.
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        if (picks[gel] != 0) {
            RefreshStatus(matchset, gel, picks[gel]);
        }
    }
    picks.fill(0);
    return true;
}

void DeleteMatching(MatchType& matchset, Progress& progress) {
    // Clamped so that Images is never indexed past MaxMatchImages and a negative count loops zero
    // times.
    const int32_t gels = std::clamp<int32_t>(matchset.ImageCount, 0, MaxMatchImages);
    for (int32_t gel = 1; gel <= gels; ++gel) {
        GelDocument* document = matchset.Images[gel];
        if (document == nullptr) {
            continue;
        }
        document->CalcChanges(progress);
        SnapshotSpots(matchset, gel, *document);
        for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
            matchset.SpotData.Item(gel, DataSpot, spot) = static_cast<uint16_t>(spot);
            // A number up to SpotCount whose SpotX is below 1 is a deleted spot; numbers above
            // SpotCount become Unassigned.
            const bool deleted =
                document->Spots.SpotX[spot] < 1 && spot <= document->SpotCount;
            SetStatus(matchset, gel, spot, deleted ? Excluded : Unassigned);
        }
    }
    matchset.SpotCounts.fill(0);
    std::fill_n(matchset.Table.Data.get(), matchset.Table.Count(), uint16_t{0});
    matchset.LandmarkCount = 0;
    matchset.RowCount = 0;
}

}  // namespace gelmira
