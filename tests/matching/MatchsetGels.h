#pragma once

// Small gels drawn by hand for the matchset tests: square spots of 3 x 3 pixels on a light
// background, each a little darker than the one before, with the spot table computed from
// the label map as after an edit. Saved with their analysis, they open again with exactly
// the same table.

#include <memory>
#include <string>
#include <vector>

#include "core/Interaction.h"
#include "document/GelDocument.h"

namespace gelmira::testing {

struct SquareSpot {
    int32_t Number = 0;
    int32_t X = 0, Y = 0;  // 1-based centre, at least 6 pixels from every edge
};

inline constexpr int32_t SquareGelWidth = 80;
inline constexpr int32_t SquareGelHeight = 60;

// The spots numbered 1, 2, ... at a fixed spacing.
inline std::vector<SquareSpot> NumberedSquares(int32_t count) {
    std::vector<SquareSpot> spots;
    for (int32_t n = 1; n <= count; ++n) {
        spots.push_back({n, 8 + 7 * ((n - 1) % 10), 8 + 7 * ((n - 1) / 10)});
    }
    return spots;
}

// Draws the spot's square into the document: labels and darker grey.
inline void DrawSquare(GelDocument& gel, const SquareSpot& spot, int32_t shade) {
    for (int32_t y = spot.Y - 1; y <= spot.Y + 1; ++y) {
        for (int32_t x = spot.X - 1; x <= spot.X + 1; ++x) {
            gel.Labels.Item(x, y) = static_cast<uint16_t>(spot.Number);
            gel.ImageData.Pixel(x, y) = static_cast<uint8_t>(200 - shade);
        }
    }
}

// Removes a spot from the label map, as the delete tool does, leaving the table stale.
inline void EraseSquare(GelDocument& gel, const SquareSpot& spot) {
    for (int32_t y = spot.Y - 1; y <= spot.Y + 1; ++y) {
        for (int32_t x = spot.X - 1; x <= spot.X + 1; ++x) {
            gel.Labels.Item(x, y) = 0;
            gel.ImageData.Pixel(x, y) = 220;
        }
    }
    gel.SpotsValid = false;
}

// A gel with `spots` at `path`, not saved yet; its table is up to date.
inline std::unique_ptr<GelDocument> SquareGel(const std::string& path,
                                              const std::vector<SquareSpot>& spots) {
    auto gel = std::make_unique<GelDocument>();
    gel->Caption = path;
    gel->ImageData.Init(SquareGelWidth, SquareGelHeight);
    std::fill_n(gel->ImageData.Data.get(), gel->ImageData.Size(), uint8_t{220});
    gel->Labels.Init(SquareGelWidth, SquareGelHeight);
    gel->UndoLabels.Reset(SquareGelWidth, SquareGelHeight);
    gel->Geometry[PixelArea] = 0.01f;
    gel->Geometry[RegionX1] = SquareGelWidth - 1;
    gel->Geometry[RegionY1] = SquareGelHeight - 1;
    gel->QuantParams[RegionSet] = 1;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        DrawSquare(*gel, spots[i], static_cast<int32_t>(10 + 5 * (i % 30)));
        gel->SpotCount = std::max(gel->SpotCount, spots[i].Number);
    }
    gel->SpotsValid = false;
    NoProgress progress;
    gel->CalcChanges(progress);
    gel->Modified = true;
    return gel;
}

// The same, saved with its analysis; false when the files could not be written.
inline bool SaveSquareGel(const std::string& path, const std::vector<SquareSpot>& spots,
                          UserInterface& ui) {
    NoProgress progress;
    return SquareGel(path, spots)->Save(ui, progress);
}

}  // namespace gelmira::testing
