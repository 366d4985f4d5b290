#include "detection/Background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

#include "core/Rounding.h"

// The blur's sums must be added one product at a time, in the kernel's order, for every
// compiler and processor alike; a fused multiply-add would round differently. GCC fuses
// only in its GNU dialects, and the project is built as ISO C++; clang must be told.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace gelmira {

namespace {

// Row y (0-based, y = 0 at the top) as one run of Width values.
int32_t* Row(TIntSurface& surface, int32_t y) {
    return surface.Data.get() + std::ptrdiff_t{surface.Height - 1 - y} * surface.Width;
}
const int32_t* Row(const TIntSurface& surface, int32_t y) {
    return Row(const_cast<TIntSurface&>(surface), y);
}

// Two sums side by side in one register (a GCC and clang vector type): each lane is added
// exactly as a double of its own would be.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

Pair LoadPair(const double* values) {
    Pair pair;
    std::memcpy(&pair, values, sizeof(pair));
    return pair;
}

// Sums of Block outputs run side by side in registers; each sum still adds its products
// in the kernel's order.
constexpr int32_t BlockPairs = 6;
constexpr int32_t Block = 2 * BlockPairs;

// out[x] = Round(sum over i = 0 .. taps - 1 of lines[i][x] * weights[i]) for x in
// 0 .. count - 1: the sum for one output runs over the taps in order.
void ConvolveLines(const double* const* lines, const double* weights, int32_t taps, int32_t count,
                   int32_t* out) {
    int32_t x = 0;
    for (; x + Block <= count; x += Block) {
        Pair sums[BlockPairs] = {};
        for (int32_t i = 0; i < taps; ++i) {
            const Pair weight = {weights[i], weights[i]};
            const double* line = lines[i] + x;
            for (int32_t p = 0; p < BlockPairs; ++p) {
                sums[p] += LoadPair(line + 2 * p) * weight;
            }
        }
        for (int32_t p = 0; p < BlockPairs; ++p) {
            out[x + 2 * p] = Round(sums[p][0]);
            out[x + 2 * p + 1] = Round(sums[p][1]);
        }
    }
    for (; x < count; ++x) {
        double sum = 0.0;
        for (int32_t i = 0; i < taps; ++i) {
            sum += lines[i][x] * weights[i];
        }
        out[x] = Round(sum);
    }
}

}  // namespace

std::vector<double> GaussKernel(double sigma) {
    constexpr int32_t Reach = 100;
    std::array<double, 2 * Reach + 1> g{};
    double sum = 0.0;
    for (int32_t k = -Reach; k <= Reach; ++k) {
        const double r = k / sigma;
        g[k + Reach] = std::exp(-(r * r) / 2);
        sum += g[k + Reach];
    }
    // Cut both tails as long as together they hold less than half a grey level.
    int32_t n = Reach;
    double cut = 0.0;
    while (cut < 1.0 / 510 && n >= 2) {
        cut = cut + 2 * g[n + Reach] / sum;
        sum = sum - 2 * g[n + Reach];
        n = n - 1;
    }
    std::vector<double> weights(static_cast<std::size_t>(2 * n + 1));
    for (int32_t k = -n; k <= n; ++k) {
        weights[k + n] = g[k + Reach] / sum;
    }
    return weights;
}

void GaussBlur(TIntSurface& surface, double sigma) {
    const int32_t width = surface.Width, height = surface.Height;
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::vector<double> weights = GaussKernel(sigma);
    const auto taps = static_cast<int32_t>(weights.size());
    const int32_t n = taps / 2;
    std::vector<int32_t> blurred(static_cast<std::size_t>(width));

    // Along x, row by row: the row with its outermost pixels repeated n times on each side.
    std::vector<double> padded(static_cast<std::size_t>(width + 2 * n));
    std::vector<const double*> lines(static_cast<std::size_t>(taps));
    for (int32_t i = 0; i < taps; ++i) {
        lines[i] = padded.data() + i;
    }
    for (int32_t y = 0; y < height; ++y) {
        int32_t* row = Row(surface, y);
        for (int32_t i = 0; i < width + 2 * n; ++i) {
            padded[i] = row[std::clamp(i - n, 0, width - 1)];
        }
        ConvolveLines(lines.data(), weights.data(), taps, width, blurred.data());
        std::copy(blurred.begin(), blurred.end(), row);
    }

    // Along y, in place: output row y needs the rows y - n .. y + n as they were, so the
    // rows not yet overwritten that are still needed are kept in a ring of taps slots,
    // row r in slot r mod taps. Rows beyond the border are the outermost row.
    std::vector<double> ring(static_cast<std::size_t>(taps) * width);
    auto slot = [&](int32_t r) { return ring.data() + std::ptrdiff_t{r % taps} * width; };
    auto load = [&](int32_t r) { std::copy_n(Row(surface, r), width, slot(r)); };
    for (int32_t r = 0; r <= std::min(height - 1, n); ++r) {
        load(r);
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t i = 0; i < taps; ++i) {
            lines[i] = slot(std::clamp(y - n + i, 0, height - 1));
        }
        ConvolveLines(lines.data(), weights.data(), taps, width, Row(surface, y));
        if (y + n + 1 < height) {
            load(y + n + 1);  // takes the slot of row y - n, which no later row needs
        }
    }
}

namespace background {

int32_t MarkSamples(const TIntSurface& blurred, TIntSurface& samples) {
    const int32_t width = blurred.Width, height = blurred.Height;
    samples.Init(width, height);
    std::fill_n(samples.Data.get(), samples.Count(), -1);
    int32_t count = 0;
    for (int32_t y = 1; y <= height - 2; ++y) {
        const int32_t* above = Row(blurred, y - 1);
        const int32_t* row = Row(blurred, y);
        const int32_t* below = Row(blurred, y + 1);
        int32_t* marks = Row(samples, y);
        for (int32_t x = 1; x <= width - 2; ++x) {
            const std::array<int32_t, 8> neighbours = {above[x - 1], above[x],    above[x + 1],
                                                       row[x - 1],   row[x + 1],  below[x - 1],
                                                       below[x],     below[x + 1]};
            const int32_t lowest = *std::min_element(neighbours.begin(), neighbours.end());
            const int32_t highest = *std::max_element(neighbours.begin(), neighbours.end());
            // All at least as high, one of them higher: a pixel inside a flat patch is none.
            if (lowest >= row[x] && highest > row[x]) {
                marks[x] = row[x];
                ++count;
            }
        }
    }
    return count;
}

int32_t DropOutliers(TIntSurface& samples, int32_t count) {
    const int32_t allowed = count / 500;
    if (allowed <= 0) {
        return 0;
    }
    // Dropping the highest value left, one value per round, goes on until `allowed`
    // samples are gone: it ends with the value of the allowed-th highest sample, and every
    // sample at or above that value goes.
    std::vector<int32_t> values;
    for (std::ptrdiff_t i = 0; i < samples.Count(); ++i) {
        if (samples.Data[i] >= 0) {
            values.push_back(samples.Data[i]);
        }
    }
    if (values.empty()) {
        return 0;
    }
    const auto last = values.begin() + (std::min<std::size_t>(allowed, values.size()) - 1);
    std::nth_element(values.begin(), last, values.end(), std::greater<>());
    const int32_t threshold = *last;
    int32_t removed = 0;
    for (std::ptrdiff_t i = 0; i < samples.Count(); ++i) {
        if (samples.Data[i] >= threshold) {
            samples.Data[i] = -1;
            ++removed;
        }
    }
    return removed;
}

void SamplePatches(const TIntSurface& samples, TIntSurface& patches) {
    const int32_t width = samples.Width, height = samples.Height;
    patches.Init(width, height);
    std::fill_n(patches.Data.get(), patches.Count(), -1);
    for (int32_t y = 1; y <= height - 2; ++y) {
        const int32_t* above = Row(samples, y - 1);
        const int32_t* row = Row(samples, y);
        const int32_t* below = Row(samples, y + 1);
        int32_t* patchAbove = Row(patches, y - 1);
        int32_t* patchRow = Row(patches, y);
        int32_t* patchBelow = Row(patches, y + 1);
        for (int32_t x = 1; x <= width - 2; ++x) {
            const int32_t p = row[x];
            if (p < 0) {
                continue;
            }
            patchRow[x] = p;
            if (row[x + 1] < 0) {
                patchRow[x + 1] = p;
            }
            if (row[x - 1] < 0) {
                patchRow[x - 1] = p;
            }
            if (below[x] < 0) {
                patchBelow[x] = p;
            }
            if (above[x] < 0) {
                patchAbove[x] = p;
            }
        }
    }
}

void NearestFill(TIntSurface& known) {
    const int32_t width = known.Width, height = known.Height;
    // The map with a frame of one pixel that is never known and never waits, so that no
    // neighbour needs a bounds check; rows from the top, so the row below is one stride on.
    constexpr int32_t Frame = -3;
    constexpr int32_t Unknown = -1;
    constexpr int32_t Waiting = -2;  // unknown, and listed for the next pass once only
    const std::ptrdiff_t stride = width + 2;
    std::vector<int32_t> map(static_cast<std::size_t>(stride * (height + 2)), Frame);
    auto at = [stride](int32_t x, int32_t y) { return (y + 1) * stride + (x + 1); };
    for (int32_t y = 0; y < height; ++y) {
        const int32_t* row = Row(known, y);
        for (int32_t x = 0; x < width; ++x) {
            map[at(x, y)] = row[x] >= 0 ? row[x] : Unknown;
        }
    }
    // Right, left, below, above: the order in which a pixel looks for a known neighbour.
    const std::array<std::ptrdiff_t, 4> neighbours = {1, -1, stride, -stride};

    std::vector<std::ptrdiff_t> waiting;
    auto waitAround = [&](std::ptrdiff_t i) {
        for (const std::ptrdiff_t step : neighbours) {
            if (map[i + step] == Unknown) {
                map[i + step] = Waiting;
                waiting.push_back(i + step);
            }
        }
    };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::ptrdiff_t i = at(x, y);
            if (map[i] >= 0) {
                continue;
            }
            for (const std::ptrdiff_t step : neighbours) {
                if (map[i + step] >= 0) {
                    map[i] = Waiting;
                    waiting.push_back(i);
                    break;
                }
            }
        }
    }
    // Every waiting pixel has a known neighbour; its value is taken from the map as it was
    // before the pass, so all are found first and written afterwards.
    std::vector<std::ptrdiff_t> pass;
    std::vector<int32_t> found;
    while (!waiting.empty()) {
        pass.swap(waiting);
        waiting.clear();
        found.resize(pass.size());
        for (std::size_t j = 0; j < pass.size(); ++j) {
            for (const std::ptrdiff_t step : neighbours) {
                if (map[pass[j] + step] >= 0) {
                    found[j] = map[pass[j] + step];
                    break;
                }
            }
        }
        for (std::size_t j = 0; j < pass.size(); ++j) {
            map[pass[j]] = found[j];
        }
        for (const std::ptrdiff_t i : pass) {
            waitAround(i);
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        int32_t* row = Row(known, y);
        for (int32_t x = 0; x < width; ++x) {
            row[x] = map[at(x, y)] >= 0 ? map[at(x, y)] : Unknown;
        }
    }
}

BackgroundResult Stretch(TIntSurface& difference, const TIntSurface& background,
                         TByteArray& image) {
    int32_t lo = 255, hi = 0;
    for (std::ptrdiff_t i = 0; i < difference.Count(); ++i) {
        const int32_t d = std::clamp(difference.Data[i] - background.Data[i], 0, 255);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        difference.Data[i] = d;
    }
    // Behind an estimate from samples this does not happen: the background lies between
    // the lowest and the highest sample, so the brightest pixel gets d = 0, and every sample
    // lies below a neighbour, so the darkest pixel gets d > 0.
    if (hi == lo) {
        return BackgroundResult::NoContrast;
    }
    const double stretch = 255.0 / (hi - lo);
    for (int32_t y = 0; y < image.Height; ++y) {
        const int32_t* row = Row(difference, y);
        for (int32_t x = 0; x < image.Width; ++x) {
            const double stretched = stretch * (row[x] - lo);
            image.Pixel0(x, y) = static_cast<uint8_t>(std::clamp(255 - Round(stretched), 0, 255));
        }
    }
    return BackgroundResult::Removed;
}

}  // namespace background

bool EstimateBackground(TIntSurface& surface) {
    const int32_t width = surface.Width, height = surface.Height;
    TIntSurface cut;
    cut.Init(width, height);
    for (std::ptrdiff_t i = 0; i < surface.Count(); ++i) {
        cut.Data[i] = std::min(surface.Data[i], background::Plateau);
    }
    GaussBlur(cut, 2.0);

    TIntSurface samples;
    const int32_t count = background::MarkSamples(cut, samples);
    const int32_t removed = background::DropOutliers(samples, count);
    if (count - removed <= 0) {
        return false;
    }

    TIntSurface patches;
    background::SamplePatches(samples, patches);
    cut.Done();
    TIntSurface& filled = samples;
    std::copy_n(patches.Data.get(), patches.Count(), filled.Data.get());
    background::NearestFill(filled);
    GaussBlur(filled, 7.0);
    // Refinement: the surface is pulled back to the samples, less smoothly each round.
    for (const double sigma : {5.0, 3.0, 1.0}) {
        for (std::ptrdiff_t i = 0; i < patches.Count(); ++i) {
            if (patches.Data[i] >= 0) {
                filled.Data[i] = patches.Data[i];
            }
        }
        GaussBlur(filled, sigma);
    }
    std::copy_n(filled.Data.get(), filled.Count(), surface.Data.get());
    return true;
}

BackgroundResult RemoveBackground(TByteArray& image) {
    const int32_t width = image.Width, height = image.Height;
    TIntSurface inverted;
    inverted.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            inverted.Item0(x, y) = 255 - image.Pixel0(x, y);
        }
    }
    TIntSurface difference;
    difference.CopyFrom(inverted);
    if (!EstimateBackground(inverted)) {
        return BackgroundResult::NoSamples;
    }
    return background::Stretch(difference, inverted, image);
}

}  // namespace gelmira
