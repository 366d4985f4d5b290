#pragma once

// The recomputation of the spot table from the label map, run after detection and lazily
// after every edit of the label map.

#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/SpotTable.h"

namespace gelmira {

// Rebuilds the reference points, the saturation marks, areas and optical densities of
// every spot from the pixels of the analysed region less a margin of 4 pixels. Clears the
// print and calibration marks; keeps the entered pI and molecular weights. Counts the spots
// into FoundSpots. The reference point becomes the centre of the spot's bounding box.
// Always succeeds.
bool Seg_kor(const TByteArray& imageData, const TWordArray& labels, TQuantParams& quantParams,
             Progress& gauge, TSpotTable& spots, const TGeometry& geometry);

}  // namespace gelmira
