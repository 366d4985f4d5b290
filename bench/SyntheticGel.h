#pragma once

// A synthetic 2-D gel for the benchmarks: a light, slightly uneven background with a
// vertical and a horizontal streak, Gaussian spots of assorted sizes and depths (a few of
// them black in the centre), and grey-level noise. The same arguments give the same gel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/Arrays.h"

namespace gelmira::bench {

inline TByteArray SyntheticGel(int32_t width, int32_t height, int spots, uint32_t variant = 1) {
    std::mt19937 random(variant);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 1.5);

    // Optical density in grey levels above white, per pixel.
    std::vector<float> density(static_cast<std::size_t>(width) * height, 0.0f);
    auto at = [&](int32_t x, int32_t y) -> float& {
        return density[static_cast<std::size_t>(y) * width + x];
    };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double background = 18 + 6 * u + 4 * v + 3 * std::sin(7 * u + 2) * std::cos(5 * v);
            background += 14 * std::exp(-std::pow((x - width * 0.3) / 12.0, 2));   // streak
            background += 10 * std::exp(-std::pow((y - height * 0.6) / 20.0, 2));  // streak
            at(x, y) = static_cast<float>(background);
        }
    }
    for (int s = 0; s < spots; ++s) {
        const double cx = 8 + unit(random) * (width - 16), cy = 8 + unit(random) * (height - 16);
        const double sx = 2 + 7 * unit(random) * unit(random), sy = sx * (0.6 + 0.8 * unit(random));
        const double amplitude = 15 + 240 * std::pow(unit(random), 2.5);
        const int32_t x0 = std::max(0, int32_t(cx - 3 * sx)),
                      x1 = std::min(width - 1, int32_t(cx + 3 * sx));
        const int32_t y0 = std::max(0, int32_t(cy - 3 * sy)),
                      y1 = std::min(height - 1, int32_t(cy + 3 * sy));
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                const double dx = (x - cx) / sx, dy = (y - cy) / sy;
                at(x, y) += static_cast<float>(amplitude * std::exp(-(dx * dx + dy * dy) / 2));
            }
        }
    }
    TByteArray raster;
    raster.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const double grey = 255 - at(x, y) + noise(random);
            raster.Pixel0(x, y) = static_cast<uint8_t>(std::clamp(std::lround(grey), 0L, 255L));
        }
    }
    return raster;
}

}  // namespace gelmira::bench
