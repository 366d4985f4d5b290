#include "editing/SpotSearch.h"

#include "core/SpotTable.h"

namespace gelmira {

std::optional<ImagePixel> SpotSearchPixel(const GelDocument& document, int64_t number) {
    if (number < 1 || number > MaxSpots) {
        return std::nullopt;
    }
    const auto spot = static_cast<int16_t>(number);
    const TSpotTable& spots = document.Spots;
    if (spots.SpotX[static_cast<std::size_t>(spot)] <= 0) {
        return std::nullopt;
    }
    const TWordArray& labels = document.Labels;
    const ImagePixel reference{spots.SpotX[static_cast<std::size_t>(spot)] - 1,
                               spots.SpotY[static_cast<std::size_t>(spot)] - 1};
    if (reference.X < labels.Width && reference.Y >= 0 && reference.Y < labels.Height &&
        static_cast<int16_t>(labels.Item0(reference.X, reference.Y)) == spot) {
        return reference;
    }
    // The first pixel column by column, found row by row as the memory lies: each row is
    // read only up to the leftmost column found so far, and a later row with a pixel in the
    // same column lies lower, so it does not come first.
    std::optional<ImagePixel> first;
    for (int32_t y = 0; y < labels.Height; ++y) {
        const int32_t end = first ? first->X : labels.Width;
        for (int32_t x = 0; x < end; ++x) {
            if (static_cast<int16_t>(labels.Item0(x, y)) == spot) {
                first = ImagePixel{x, y};
                break;
            }
        }
    }
    return first;
}

}  // namespace gelmira
