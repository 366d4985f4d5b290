#include "detection/Smooth.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gelmira {

// The smoothing is the same as a column pass followed by a row pass, both with the border
// row or column repeated twice beyond the region, and integer division by 9 after each
// pass (the quotients of sums of at most 9 * 255 are exact in single precision, so
// truncating the float quotient and dividing integers agree). Memory holds the picture
// bottom-up row by row, so the work runs row by row: each output row needs the five
// source rows around it, and the two rows above it have already been overwritten, so their
// originals are kept in a ring of three saved rows.
DetectionResult Smooth(TByteArray& raster, const TGeometry& geometry, Progress& gauge) {
    gauge.SetGauge(0);
    if (raster.Width > MaxDetectionSide || raster.Height > MaxDetectionSide) {
        gauge.HideGauge();
        return DetectionResult::ImageTooLarge;
    }
    const PixelBox region =
        VisitedPixels(geometry, RegionRounding::Trunc, raster.Width, raster.Height);
    if (region.Width() < 3 || region.Height() < 3) {
        gauge.HideGauge();
        return DetectionResult::RegionTooSmall;
    }

    const int32_t xs = region.Left1(), ys = region.Top1(), ye = region.Bottom1();
    const int32_t columns = region.Width();
    // The sweep over the columns xs .. xe + 2 gives one gauge position per column.
    const int32_t gaugeSteps = columns + 2;
    GaugeSteps gaugeAt(gauge, gaugeSteps, [&](int32_t step) {
        return Round(static_cast<double>(step) * 100 / (gaugeSteps - 1));
    });

    std::vector<uint8_t> savedRows(static_cast<std::size_t>(3) * columns);
    // Column-smoothed values of one row with two repeated border values on each side.
    std::vector<uint16_t> smoothedDown(static_cast<std::size_t>(columns) + 4);
    auto sourceRow = [&](int32_t y, int32_t row) -> const uint8_t* {
        row = std::clamp(row, ys, ye);
        if (row < y) {
            return &savedRows[static_cast<std::size_t>(row % 3) * columns];
        }
        return &raster.Pixel(xs, row);
    };

    for (int32_t y = ys; y <= ye; ++y) {
        const uint8_t* up2 = sourceRow(y, y - 2);
        const uint8_t* up1 = sourceRow(y, y - 1);
        const uint8_t* centre = sourceRow(y, y);
        const uint8_t* down1 = sourceRow(y, y + 1);
        const uint8_t* down2 = sourceRow(y, y + 2);
        uint16_t* smoothed = smoothedDown.data() + 2;
        for (int32_t i = 0; i < columns; ++i) {
            const uint16_t sum = static_cast<uint16_t>(up2[i] + 2 * up1[i] + 3 * centre[i] +
                                                       2 * down1[i] + down2[i]);
            smoothed[i] = static_cast<uint16_t>(sum / 9);
        }
        smoothed[-2] = smoothed[-1] = smoothed[0];
        smoothed[columns] = smoothed[columns + 1] = smoothed[columns - 1];

        uint8_t* target = &raster.Pixel(xs, y);
        std::memcpy(&savedRows[static_cast<std::size_t>(y % 3) * columns], target,
                    static_cast<std::size_t>(columns));
        const uint16_t* s = smoothedDown.data();
        for (int32_t i = 0; i < columns; ++i) {
            const uint16_t sum =
                static_cast<uint16_t>(s[i] + 2 * s[i + 1] + 3 * s[i + 2] + 2 * s[i + 3] + s[i + 4]);
            target[i] = static_cast<uint8_t>(sum / 9);
        }
        gaugeAt.Advance(y - ys + 1, region.Height());
    }

    gauge.HideGauge();
    return DetectionResult::Completed;
}

}  // namespace gelmira
