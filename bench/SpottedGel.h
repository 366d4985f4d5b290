#pragma once

// A 2000 x 2000 gel document with 1500 round spots of radius 6..14 on a 40 x 38 grid, dark
// in the centre, labelled and analysed over the whole image, with the spot table
// recomputed: the gel the spot table, file and view benchmarks work on.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "document/GelDocument.h"

namespace gelmira::bench {

inline std::unique_ptr<GelDocument> SpottedGel(const std::string& caption = "/tmp/bench.bmp") {
    constexpr int32_t size = 2000;
    auto doc = std::make_unique<GelDocument>();
    doc->Caption = caption;
    doc->ImageData.Init(size, size);
    doc->Labels.Init(size, size);
    doc->UndoLabels.Reset(size, size);
    std::fill_n(doc->ImageData.Data.get(), doc->ImageData.Size(), uint8_t{235});
    doc->Geometry[PixelArea] = 0.01f;
    doc->Geometry[RegionX1] = size - 1;
    doc->Geometry[RegionY1] = size - 1;
    doc->QuantParams[RegionSet] = 1;
    int spot = 0;
    for (int row = 0; row < 38 && spot < MaxSpots; ++row) {
        for (int column = 0; column < 40 && spot < MaxSpots; ++column) {
            ++spot;
            const int cx = 30 + column * 49;
            const int cy = 30 + row * 51;
            const int radius = 6 + (spot * 7) % 9;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const double r = std::sqrt(dx * dx + dy * dy);
                    if (r <= radius) {
                        doc->Labels.Item(cx + dx, cy + dy) = static_cast<uint16_t>(spot);
                        doc->ImageData.Pixel(cx + dx, cy + dy) =
                            static_cast<uint8_t>(235 * r / radius);
                    }
                }
            }
        }
    }
    doc->SpotCount = spot;
    doc->SpotsValid = false;
    NoProgress progress;
    doc->CalcChanges(progress);
    return doc;
}

}  // namespace gelmira::bench
