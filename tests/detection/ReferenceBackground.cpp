/*
 * Estimates a smooth background and removes it from a grey raster, working on darkness (255 minus
 * grey) held as columns of integers. EstimateBackground clips darkness at 128, blurs it, and takes
 * strict local minima as background samples. It then drops the highest samples as outliers,
 * spreads each sample to its four neighbours, fills every other cell from a nearby known cell, and
 * blurs repeatedly while pinning the sampled patches. RemoveBackground subtracts that estimate and
 * stretches the difference to the full grey range. Floating-point contraction is off under clang,
 * so each multiply and add rounds on its own.
 */
#include "ReferenceBackground.h"

#include <algorithm>
#include <cmath>

#include "core/Rounding.h"

#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace gelmira::reference {

namespace {

Surface Filled(int32_t width, int32_t height, int32_t value) {
    // Width columns of height entries each, matching [x][y] indexing.
    return Surface(static_cast<std::size_t>(width), std::vector<int32_t>(height, value));
}

int32_t Width(const Surface& surface) {
    return static_cast<int32_t>(surface.size());
}
int32_t Height(const Surface& surface) {
    // An empty surface has height 0, so loops over it run no rows.
    return surface.empty() ? 0 : static_cast<int32_t>(surface[0].size());
}

}  // namespace

void GaussBlur(Surface& s, double sigma) {
    double g[201];
    double sum = 0;
    // Gaussian taps exp(-k²/2σ²) for k = -100..100; sum holds their total.
    for (int k = -100; k <= 100; ++k) {
        g[k + 100] = std::exp(-((k / sigma) * (k / sigma)) / 2);
        sum = sum + g[k + 100];
    }
    int n = 100;
    double t = 0;
    // Drops outer tap pairs while the dropped share of the current sum stays below 1/510. The pair
    // that crosses the limit is dropped too, and at least taps -1..1 remain. For sigma 2 this
    // leaves taps -5..5.
    while (t < 1.0 / 510 && n >= 2) {
        t = t + 2 * g[n + 100] / sum;
        sum = sum - 2 * g[n + 100];
        n = n - 1;
    }
    // Renormalises the kept taps with the trimmed sum, so they add up to 1.
    for (int k = -n; k <= n; ++k) {
        g[k + 100] = g[k + 100] / sum;
    }
    const int nx = Width(s) - 1, ny = Height(s) - 1;
    // Horizontal pass first, then vertical. Each pass writes into a line buffer so outputs never
    // feed later sums on the same line, clamps indices to repeat edge values, and rounds to an
    // integer.
    for (int y = 0; y <= ny; ++y) {
        std::vector<int32_t> line(nx + 1);
        for (int x = 0; x <= nx; ++x) {
            double total = 0;
            for (int k = -n; k <= n; ++k) {
                total = total + s[std::clamp(x + k, 0, nx)][y] * g[k + 100];
            }
            line[x] = Round(total);
        }
        for (int x = 0; x <= nx; ++x) {
            s[x][y] = line[x];
        }
    }
    for (int x = 0; x <= nx; ++x) {
        std::vector<int32_t> line(ny + 1);
        for (int y = 0; y <= ny; ++y) {
            double total = 0;
            for (int k = -n; k <= n; ++k) {
                total = total + s[x][std::clamp(y + k, 0, ny)] * g[k + 100];
            }
            line[y] = Round(total);
        }
        for (int y = 0; y <= ny; ++y) {
            s[x][y] = line[y];
        }
    }
}

int32_t MarkSamples(const Surface& c, Surface& m) {
    const int nx = Width(c) - 1, ny = Height(c) - 1;
    m = Filled(nx + 1, ny + 1, -1);
    int32_t count = 0;
    // Only interior cells can be samples. A cell qualifies when none of its 8 neighbours is lower
    // and at least one is higher, so a flat plateau yields none. All other cells stay -1.
    for (int y = 1; y <= ny - 1; ++y) {
        for (int x = 1; x <= nx - 1; ++x) {
            const int v = c[x][y];
            bool allAtLeast = true, oneAbove = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) {
                        continue;
                    }
                    allAtLeast = allAtLeast && c[x + dx][y + dy] >= v;
                    oneAbove = oneAbove || c[x + dx][y + dy] > v;
                }
            }
            if (allAtLeast && oneAbove) {
                m[x][y] = v;
                ++count;
            }
        }
    }
    return count;
}

int32_t DropOutliers(Surface& m, int32_t count) {
    int32_t removed = 0;
    // Removes at least count/500 samples, for example 2 of 1200. Each round clears every sample
    // equal to the current largest, so ties can push removed past that target.
    while (count / 500 > removed) {
        int largest = 0;
        for (const auto& column : m) {
            for (const int32_t value : column) {
                largest = std::max(largest, value);
            }
        }
        for (auto& column : m) {
            for (int32_t& value : column) {
                if (value == largest) {
                    value = -1;
                    ++removed;
                }
            }
        }
    }
    return removed;
}

Surface SamplePatches(const Surface& m) {
    const int nx = Width(m) - 1, ny = Height(m) - 1;
    Surface c = Filled(nx + 1, ny + 1, -1);
    // Each sample also paints its 4-neighbours that are not samples. A cell beside several samples
    // keeps the value of the last one in row-major order; every other cell stays -1.
    for (int y = 1; y <= ny - 1; ++y) {
        for (int x = 1; x <= nx - 1; ++x) {
            const int p = m[x][y];
            if (p < 0) {
                continue;
            }
            c[x][y] = p;
            if (m[x + 1][y] < 0) {
                c[x + 1][y] = p;
            }
            if (m[x - 1][y] < 0) {
                c[x - 1][y] = p;
            }
            if (m[x][y + 1] < 0) {
                c[x][y + 1] = p;
            }
            if (m[x][y - 1] < 0) {
                c[x][y - 1] = p;
            }
        }
    }
    return c;
}

void NearestFill(Surface& c) {
    // Needs at least one known (≥0) cell, or the loop never ends. Each pass reads c and writes m,
    // so the known area grows one step per pass. An unknown cell takes its right, left, lower,
    // then upper neighbour, whichever is known first in that order.
    const int nx = Width(c) - 1, ny = Height(c) - 1;
    Surface m = c;
    bool incomplete = true;
    while (incomplete) {
        incomplete = false;
        for (int y = 0; y <= ny; ++y) {
            for (int x = 0; x <= nx; ++x) {
                if (c[x][y] >= 0) {
                    continue;
                }
                if (x < nx && c[x + 1][y] >= 0) {
                    m[x][y] = c[x + 1][y];
                } else if (x > 0 && c[x - 1][y] >= 0) {
                    m[x][y] = c[x - 1][y];
                } else if (y < ny && c[x][y + 1] >= 0) {
                    m[x][y] = c[x][y + 1];
                } else if (y > 0 && c[x][y - 1] >= 0) {
                    m[x][y] = c[x][y - 1];
                } else {
                    // A cell with no known neighbour yet waits for a later pass and forces another
                    // one.
                    incomplete = true;
                }
            }
        }
        c = m;
    }
}

bool EstimateBackground(Surface& i) {
    const int nx = Width(i) - 1, ny = Height(i) - 1;
    Surface c = i;
    for (int x = 0; x <= nx; ++x) {
        for (int y = 0; y <= ny; ++y) {
            // Clipping at 128 limits how far a dark spot can raise the blurred darkness around it.
            c[x][y] = std::min(i[x][y], 128);
        }
    }
    GaussBlur(c, 2.0);
    Surface m;
    const int32_t count = MarkSamples(c, m);
    const int32_t removed = DropOutliers(m, count);
    // Also false when no sample was marked at all; i is left unchanged.
    if (count - removed == 0) {
        return false;
    }
    c = SamplePatches(m);
    m = c;
    // p holds the sample patches, with -1 elsewhere. Before each blur with sigma 5, 3 and 1, those
    // cells are reset to their sampled values, so the final surface stays tied to the samples.
    const Surface p = c;
    NearestFill(c);
    m = c;
    GaussBlur(m, 7.0);
    for (const double sigma : {5.0, 3.0, 1.0}) {
        for (int x = 0; x <= nx; ++x) {
            for (int y = 0; y <= ny; ++y) {
                if (p[x][y] >= 0) {
                    m[x][y] = p[x][y];
                }
            }
        }
        GaussBlur(m, sigma);
    }
    i = m;
    return true;
}

BackgroundResult RemoveBackground(TByteArray& image) {
    const int nx = image.Width - 1, ny = image.Height - 1;
    Surface i = Filled(nx + 1, ny + 1, 0);
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            // Pixel0 is 0-based, matching Surface indices.
            i[x][y] = 255 - image.Pixel0(x, y);
        }
    }
    // d keeps the original darkness for the subtraction after i is replaced by the estimate.
    Surface d = i;
    if (!EstimateBackground(i)) {
        return BackgroundResult::NoSamples;
    }
    int lo = 255, hi = 0;
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            // Darkness above the background, clamped to 0..255; lo and hi track its range.
            const int diff = std::clamp(d[x][y] - i[x][y], 0, 255);
            lo = std::min(lo, diff);
            hi = std::max(hi, diff);
            d[x][y] = diff;
        }
    }
    // A flat difference cannot be stretched. As with NoSamples, the image is left untouched.
    if (hi == lo) {
        return BackgroundResult::NoContrast;
    }
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            // Linear stretch, inverted back to grey: lo maps to 255 and hi to 0. With lo 0 and hi
            // 51 the factor is 5, so a difference of 10 becomes 205.
            const int out = 255 - Round((255.0 / (hi - lo)) * (d[x][y] - lo));
            image.Pixel0(x, y) = static_cast<uint8_t>(std::clamp(out, 0, 255));
        }
    }
    return BackgroundResult::Removed;
}

// Copies element by element between the 0-based grid and the [x][y] Surface; ToGrid does the
// reverse.
Surface FromGrid(const TIntSurface& grid) {
    Surface surface = Filled(grid.Width, grid.Height, 0);
    for (int32_t x = 0; x < grid.Width; ++x) {
        for (int32_t y = 0; y < grid.Height; ++y) {
            surface[x][y] = grid.Item0(x, y);
        }
    }
    return surface;
}

TIntSurface ToGrid(const Surface& surface) {
    TIntSurface grid;
    grid.Init(Width(surface), Height(surface));
    for (int32_t x = 0; x < grid.Width; ++x) {
        for (int32_t y = 0; y < grid.Height; ++y) {
            grid.Item0(x, y) = surface[x][y];
        }
    }
    return grid;
}

}  // namespace gelmira::reference
