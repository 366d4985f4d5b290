#pragma once

// Measurements derived from a gel's spot table and label map each time they are shown,
// listed or printed; none of them is stored.

#include <cstdint>
#include <vector>

#include "document/GelDocument.h"

namespace gelmira {

// How closely a spot fills a disc, 0..10: a radius is bisected around the centre of the
// spot's Bereich rectangle until the spot pixels beyond it balance the other pixels within
// it, and every such misfit pixel costs 12 / N (N = the spot's pixels in the rectangle).
// A spot without pixels gets 0.
float Guete(const GelDocument& document, int32_t spot);

// The isoelectric point at a spot's reference point, interpolated linearly along x between
// the pI markers (spots with an entered SpotPI), and the molecular weight interpolated along
// y between the molecular-weight markers. 0 for spot 0 or when there is no marker; a single
// marker gives its own value everywhere.
float PI(const GelDocument& document, int32_t spot);
float MG(const GelDocument& document, int32_t spot);

// The same estimates with the markers collected once, for lists of many spots. The
// document must not change while the object is used.
class MarkerScale {
public:
    explicit MarkerScale(const GelDocument& document);
    float PI(int32_t spot) const;
    float MG(int32_t spot) const;

private:
    struct Marker {
        int32_t Position;  // SpotX for pI markers, SpotY for molecular-weight markers
        float Value;
    };
    // The markers in ascending spot number, which decides ties.
    static float Estimate(const std::vector<Marker>& markers, int32_t position);

    const GelDocument& document_;
    std::vector<Marker> piMarkers_;
    std::vector<Marker> mwMarkers_;
};

}  // namespace gelmira
