#include "detection/Streak.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gelmira {

namespace {

constexpr int32_t kWindow = 2 * StreakHalfWindow + 1;

// Lines (columns or rows of the region) are processed kLanes at a time, side by side:
// element i of lane l lives at [i * kLanes + l], so every step below works on a whole
// vector of lanes. The running maximum and minimum over a window depend only on the
// window's contents; they are computed with the van Herk/Gil-Werman scheme (prefix and
// suffix extremes within blocks of the window's length), which costs three operations per
// element whatever the window, and gives the same values as any incremental rescan. The
// window is cut at the line's ends by padding the line with values that never win.
constexpr int32_t kLanes = 16;

class LineBatch {
public:
    explicit LineBatch(int32_t length)
        : length_(length),
          paddedLength_(length + kWindow - 1),
          padded_(Elements(paddedLength_)),
          forward_(Elements(paddedLength_)),
          backward_(Elements(paddedLength_)),
          background_(Elements(length)),
          values_(Elements(length)) {}

    // The values of the lines, in and out: element i of lane l.
    uint8_t* Values(int32_t i) { return &values_[static_cast<std::size_t>(i) * kLanes]; }

    // Replaces every value v by min(255, v * 255 / background), truncated, where the
    // background is the windowed minimum of the windowed maxima, at least 1.
    void DivideByBackground() {
        Pad(values_.data(), 0);
        Sliding(background_.data(), [](uint8_t a, uint8_t b) { return std::max(a, b); });
        Pad(background_.data(), 255);
        Sliding(background_.data(), [](uint8_t a, uint8_t b) { return std::min(a, b); });
        const std::size_t count = Elements(length_);
        uint8_t* values = values_.data();
        const uint8_t* backgrounds = background_.data();
        for (std::size_t i = 0; i < count; ++i) {
            const int32_t background = backgrounds[i] > 1 ? backgrounds[i] : 1;
            // The quotient of integers up to 255 * 255 by 1..255 is never so close to a
            // whole number that single precision would truncate it differently from the
            // exact quotient.
            const float quotient =
                static_cast<float>(values[i] * 255) / static_cast<float>(background);
            values[i] = static_cast<uint8_t>(static_cast<int32_t>(std::min(quotient, 255.0f)));
        }
    }

private:
    static std::size_t Elements(int32_t length) {
        return static_cast<std::size_t>(length) * kLanes;
    }

    void Pad(const uint8_t* line, uint8_t neutral) {
        const std::size_t half = Elements(StreakHalfWindow);
        std::memset(padded_.data(), neutral, half);
        std::memcpy(padded_.data() + half, line, Elements(length_));
        std::memset(padded_.data() + half + Elements(length_), neutral, half);
    }

    // out[i] = op over padded[i .. i + kWindow - 1], for i = 0 .. length - 1.
    template <typename Op>
    void Sliding(uint8_t* out, Op op) {
        const uint8_t* in = padded_.data();
        uint8_t* forward = forward_.data();
        uint8_t* backward = backward_.data();
        for (int32_t block = 0; block < paddedLength_; block += kWindow) {
            const int32_t end = std::min(block + kWindow, paddedLength_);
            std::memcpy(forward + Elements(block), in + Elements(block), kLanes);
            for (int32_t i = block + 1; i < end; ++i) {
                Combine(forward + Elements(i), forward + Elements(i - 1), in + Elements(i), op);
            }
            std::memcpy(backward + Elements(end - 1), in + Elements(end - 1), kLanes);
            for (int32_t i = end - 2; i >= block; --i) {
                Combine(backward + Elements(i), backward + Elements(i + 1), in + Elements(i), op);
            }
        }
        for (int32_t i = 0; i < length_; ++i) {
            Combine(out + Elements(i), backward + Elements(i), forward + Elements(i + kWindow - 1),
                    op);
        }
    }

    // One element of every lane: out = op(a, b).
    template <typename Op>
    static void Combine(uint8_t* __restrict out, const uint8_t* a, const uint8_t* b, Op op) {
        for (int32_t lane = 0; lane < kLanes; ++lane) {
            out[lane] = op(a[lane], b[lane]);
        }
    }

    int32_t length_;
    int32_t paddedLength_;
    std::vector<uint8_t> padded_;
    std::vector<uint8_t> forward_;
    std::vector<uint8_t> backward_;
    std::vector<uint8_t> background_;
    std::vector<uint8_t> values_;
};

}  // namespace

DetectionResult Streak(const TByteArray& source, TByteArray& destination, const TGeometry& geometry,
                       Progress& gauge) {
    gauge.SetGauge(0);
    if (source.Width > MaxDetectionSide || source.Height > MaxDetectionSide) {
        gauge.HideGauge();
        return DetectionResult::ImageTooLarge;
    }
    const int32_t width = Min(source.Width, destination.Width);
    const int32_t height = Min(source.Height, destination.Height);
    PixelBox region = TruncRegion(geometry);
    // Unlike the other stages the region ends at the truncated value itself.
    region.Right -= 1;
    region.Bottom -= 1;
    region = region.ClippedTo(width, height);
    if (region.Width() < 1 || region.Height() < 1) {
        gauge.HideGauge();
        return DetectionResult::RegionTooSmall;
    }
    const int32_t xs = region.Left1(), xe = region.Right1(), ys = region.Top1(),
                  ye = region.Bottom1();

    for (int32_t y = 1; y < height; ++y) {
        std::memset(&destination.Pixel(1, y), 0, static_cast<std::size_t>(width - 1));
    }

    // Columns, a batch of neighbouring columns at a time.
    {
        const int32_t rows = region.Height();
        LineBatch batch(rows);
        for (int32_t x0 = xs; x0 <= xe; x0 += kLanes) {
            const auto lanes = static_cast<std::size_t>(Min(kLanes, xe - x0 + 1));
            for (int32_t i = 0; i < rows; ++i) {
                std::memcpy(batch.Values(i), &source.Pixel(x0, ys + i), lanes);
            }
            batch.DivideByBackground();
            for (int32_t i = 0; i < rows; ++i) {
                std::memcpy(&destination.Pixel(x0, ys + i), batch.Values(i), lanes);
            }
            if (xe > xs) {
                for (int32_t x = x0; x < x0 + static_cast<int32_t>(lanes); ++x) {
                    gauge.SetGauge(Round(static_cast<double>(x - xs) * 50 / (xe - xs)));
                }
            }
        }
    }

    // Rows, in place: a batch of rows is read whole before any of it is written.
    {
        const int32_t columns = region.Width();
        LineBatch batch(columns);
        for (int32_t y0 = ys; y0 <= ye; y0 += kLanes) {
            const int32_t lanes = Min(kLanes, ye - y0 + 1);
            for (int32_t lane = 0; lane < lanes; ++lane) {
                const uint8_t* row = &destination.Pixel(xs, y0 + lane);
                for (int32_t i = 0; i < columns; ++i) {
                    batch.Values(i)[lane] = row[i];
                }
            }
            batch.DivideByBackground();
            for (int32_t lane = 0; lane < lanes; ++lane) {
                uint8_t* row = &destination.Pixel(xs, y0 + lane);
                for (int32_t i = 0; i < columns; ++i) {
                    row[i] = batch.Values(i)[lane];
                }
            }
            if (ye > ys) {
                for (int32_t y = y0; y < y0 + lanes; ++y) {
                    gauge.SetGauge(Round(static_cast<double>(y - ys) * 50 / (ye - ys) + 50));
                }
            }
        }
    }

    gauge.HideGauge();
    return DetectionResult::Completed;
}

}  // namespace gelmira
