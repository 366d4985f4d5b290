#include "document/DemoGel.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace gelmira {

namespace {

constexpr double GreyPerOD = 256.0 / 3.0;  // one grey level is 3/256 optical density

// The distributions of <random> differ between standard libraries; the engine's raw
// output does not, so the picture is built from that alone.
class DemoRandom {
public:
    explicit DemoRandom(uint32_t seed) : engine_(seed) {}
    // A value in [0, 1).
    double Uniform() { return static_cast<double>(engine_() >> 8) / 16777216.0; }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::mt19937 engine_;
};

}  // namespace

double DemoGelSpot::PeakGrey() const {
    return Depth * GreyPerOD;
}

namespace {

std::vector<DemoGelSpot> DrawSpots(int count, int32_t width, int32_t height, DemoRandom& random) {
    std::vector<DemoGelSpot> spots(static_cast<std::size_t>(std::max(count, 0)));
    for (DemoGelSpot& spot : spots) {
        spot.X = random.Between(0.05, 0.95) * width;
        spot.Y = random.Between(0.08, 0.95) * height;
        spot.SigmaX = random.Between(2.0, 8.0);
        spot.SigmaY = spot.SigmaX * random.Between(0.7, 1.4);
        // Faint spots are far more common than dark ones, as on a real gel.
        const double u = random.Uniform();
        spot.Depth = 0.08 + 2.6 * u * u;
    }
    return spots;
}

// The picture of the spots on the background, with noise from `random`.
TByteArray Render(int32_t width, int32_t height, bool streaks,
                  const std::vector<DemoGelSpot>& spots, DemoRandom& random) {
    // Optical density per pixel, row by row from the top.
    std::vector<double> density(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            density[static_cast<std::size_t>(y) * width + x] =
                0.20 + 0.06 * x / width + 0.04 * y / height;
        }
    }
    if (streaks) {
        // A vertical lane streak at 30 % of the width and a horizontal one at 60 % of the
        // height, each a soft band of about 0.15 optical density.
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const double across = (x - 0.3 * width) / 12.0;
                const double down = (y - 0.6 * height) / 20.0;
                density[static_cast<std::size_t>(y) * width + x] +=
                    0.16 * std::exp(-across * across) + 0.12 * std::exp(-down * down);
            }
        }
    }
    for (const DemoGelSpot& spot : spots) {
        // Beyond four sigma a spot adds far less than one grey level.
        const int32_t left = std::max(0, static_cast<int32_t>(spot.X - 4 * spot.SigmaX));
        const int32_t right = std::min(width - 1, static_cast<int32_t>(spot.X + 4 * spot.SigmaX));
        const int32_t top = std::max(0, static_cast<int32_t>(spot.Y - 4 * spot.SigmaY));
        const int32_t bottom = std::min(height - 1, static_cast<int32_t>(spot.Y + 4 * spot.SigmaY));
        for (int32_t y = top; y <= bottom; ++y) {
            const double dy = (y - spot.Y) / spot.SigmaY;
            for (int32_t x = left; x <= right; ++x) {
                const double dx = (x - spot.X) / spot.SigmaX;
                density[static_cast<std::size_t>(y) * width + x] +=
                    spot.Depth * std::exp(-0.5 * (dx * dx + dy * dy));
            }
        }
    }

    TByteArray gel;
    gel.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const double noise = 2.0 * (random.Uniform() + random.Uniform() - 1.0);
            const double grey =
                255.0 - density[static_cast<std::size_t>(y) * width + x] * GreyPerOD + noise;
            gel.Pixel0(x, y) = static_cast<uint8_t>(std::clamp(std::lround(grey), 0L, 255L));
        }
    }
    return gel;
}

}  // namespace

DemoGel MakeDemoGel(const DemoGelOptions& options) {
    DemoRandom random(options.Seed);
    std::vector<DemoGelSpot> spots = DrawSpots(options.Spots, options.Width, options.Height, random);
    TByteArray gel = Render(options.Width, options.Height, options.Streaks, spots, random);
    return {std::move(gel), std::move(spots)};
}

std::vector<DemoGel> MakeDemoGelSet(const DemoGelOptions& sample,
                                    const std::vector<DemoGelRun>& runs) {
    const int32_t width = sample.Width, height = sample.Height;
    DemoRandom sampleRandom(sample.Seed);
    const std::vector<DemoGelSpot> spots = DrawSpots(sample.Spots, width, height, sampleRandom);
    const double cx = width / 2.0, cy = height / 2.0;
    std::vector<DemoGel> gels;
    for (const DemoGelRun& run : runs) {
        DemoRandom random(run.Seed);
        std::vector<DemoGelSpot> moved;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            if (random.Uniform() < run.Missing) {
                continue;
            }
            DemoGelSpot spot = spots[i];
            const double x = spot.X - cx, y = spot.Y - cy;
            spot.X = cx + run.Scale * (x * std::cos(run.Angle) - y * std::sin(run.Angle)) + run.Dx;
            spot.Y = cy + run.Scale * (x * std::sin(run.Angle) + y * std::cos(run.Angle)) + run.Dy +
                     run.Bend * x * x / width;
            spot.SampleSpot = static_cast<int32_t>(i);
            if (spot.X >= 0 && spot.X < width && spot.Y >= 0 && spot.Y < height) {
                moved.push_back(spot);
            }
        }
        for (DemoGelSpot& own : DrawSpots(run.Added, width, height, random)) {
            moved.push_back(own);
        }
        TByteArray gel = Render(width, height, sample.Streaks, moved, random);
        gels.push_back({std::move(gel), std::move(moved)});
    }
    return gels;
}

TByteArray MakeDemoGel(int32_t width, int32_t height) {
    DemoGelOptions options;
    options.Width = width;
    options.Height = height;
    return MakeDemoGel(options).Image;
}

}  // namespace gelmira
