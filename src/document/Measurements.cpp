#include "document/Measurements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gelmira {

namespace {

// The bisection looks at the square around the centre, round after round. Instead of
// testing every pixel in every round, each row of the square keeps a running count of its
// spot pixels; the pixels within a radius form one run of columns per row, so a round costs
// one step per row.
class DiscFit {
public:
    DiscFit(const TWordArray& labels, int16_t spot, int32_t cx, int32_t cy, int32_t radius)
        : cx_(cx), cy_(cy) {
        // The square, cut at the image border; 1-based pixels.
        firstX_ = std::max(cx - radius, 1);
        lastX_ = std::min(cx + radius, labels.Width);
        firstY_ = std::max(cy - radius, 1);
        lastY_ = std::min(cy + radius, labels.Height);
        columns_ = std::max(lastX_ - firstX_ + 1, 0);
        const int32_t rows = std::max(lastY_ - firstY_ + 1, 0);
        counts_.assign(static_cast<std::size_t>(rows) * (columns_ + 1), 0);
        for (int32_t row = 0; row < rows; ++row) {
            int32_t* count = RowCounts(row);
            const uint16_t* label = columns_ > 0 ? &labels.Item(firstX_, firstY_ + row) : nullptr;
            for (int32_t column = 0; column < columns_; ++column) {
                count[column + 1] =
                    count[column] + (static_cast<int16_t>(label[column]) == spot ? 1 : 0);
            }
            spotPixels_ += count[columns_];
        }
    }

    // Spot pixels farther than r from the centre, and other pixels not farther than r.
    // A pixel at squared distance n is within r exactly when n <= r * r, which double
    // precision computes without rounding for a single r.
    void Count(float r, int64_t& outside, int64_t& holes) const {
        const double r2 = static_cast<double>(r) * r;
        int64_t spotWithin = 0;
        int64_t pixelsWithin = 0;
        for (int32_t y = firstY_; y <= lastY_; ++y) {
            const int64_t dy2 = int64_t{y - cy_} * (y - cy_);
            if (static_cast<double>(dy2) > r2) {
                continue;
            }
            // The largest dx with dx * dx + dy * dy <= r * r.
            int64_t dx = static_cast<int64_t>(std::sqrt(r2 - static_cast<double>(dy2)));
            while (static_cast<double>((dx + 1) * (dx + 1) + dy2) <= r2) {
                ++dx;
            }
            while (dx > 0 && static_cast<double>(dx * dx + dy2) > r2) {
                --dx;
            }
            const int64_t from = std::max<int64_t>(cx_ - dx, firstX_);
            const int64_t to = std::min<int64_t>(cx_ + dx, lastX_);
            if (from > to) {
                continue;
            }
            const int32_t* count = RowCounts(y - firstY_);
            spotWithin += count[to - firstX_ + 1] - count[from - firstX_];
            pixelsWithin += to - from + 1;
        }
        outside = spotPixels_ - spotWithin;
        holes = pixelsWithin - spotWithin;
    }

private:
    int32_t* RowCounts(int32_t row) {
        return counts_.data() + static_cast<std::ptrdiff_t>(row) * (columns_ + 1);
    }
    const int32_t* RowCounts(int32_t row) const {
        return counts_.data() + static_cast<std::ptrdiff_t>(row) * (columns_ + 1);
    }

    int32_t cx_, cy_;
    int32_t firstX_ = 0, lastX_ = 0, firstY_ = 0, lastY_ = 0;
    int32_t columns_ = 0;
    int64_t spotPixels_ = 0;
    std::vector<int32_t> counts_;  // per row: spot pixels left of each column
};

}  // namespace

float Guete(const GelDocument& document, int32_t spot) {
    if (spot < 1 || spot > MaxSpots) {
        return 0.0f;
    }
    const PixelBox rect = document.Bereich(spot);
    const TWordArray& labels = document.Labels;
    const auto number = static_cast<int16_t>(spot);
    // 1-based, as the centre and radius are counted; top is the smaller row number.
    const int32_t left = rect.Left1(), top = rect.Top1(), right = rect.Right1();
    const int32_t bottom = rect.Bottom1();

    // The grown rectangle reaches one pixel beyond the image where the spot touches a border.
    int64_t pixels = 0;
    for (int32_t y = std::max(top, 1); y <= std::min(bottom, labels.Height); ++y) {
        for (int32_t x = std::max(left, 1); x <= std::min(right, labels.Width); ++x) {
            pixels += static_cast<int16_t>(labels.Item(x, y)) == number ? 1 : 0;
        }
    }
    if (pixels == 0) {
        return 0.0f;
    }

    const int32_t cx = (left + right) / 2;
    const int32_t cy = (top + bottom) / 2;
    const int32_t radius = std::max(
        {std::abs(cx - left), std::abs(cy - top), std::abs(cx - right), std::abs(cy - bottom)});
    const DiscFit fit(labels, number, cx, cy, radius);

    float lo = 0.0f;
    float hi = static_cast<float>(radius);
    int64_t outside = 0;
    int64_t holes = 0;
    do {
        const float r = (lo + hi) / 2.0f;
        fit.Count(r, outside, holes);
        if (outside > holes) {
            lo = r;
        } else {
            hi = r;
        }
    } while (std::fabs(static_cast<double>(hi) - lo) >= 0.1);

    float quality = static_cast<float>(11.0 - 12.0 * static_cast<double>(outside + holes) / pixels);
    if (quality < 0.0f) {
        quality = 0.0f;
    }
    if (quality > 10.0f) {
        quality = 10.0f;
    }
    return quality;
}

MarkerScale::MarkerScale(const GelDocument& document) : document_(document) {
    const TSpotTable& spots = document.Spots;
    for (int spot = 1; spot <= std::min<int32_t>(document.SpotCount, MaxSpots); ++spot) {
        if (spots.SpotX[spot] <= 0) {
            continue;
        }
        // A value that is not a number cannot place anything on the scale.
        if (spots.SpotPI[spot] != 0.0f && std::isfinite(spots.SpotPI[spot])) {
            piMarkers_.push_back(Marker{spots.SpotX[spot], spots.SpotPI[spot]});
        }
        if (spots.SpotMW[spot] != 0.0f && std::isfinite(spots.SpotMW[spot])) {
            mwMarkers_.push_back(Marker{spots.SpotY[spot], spots.SpotMW[spot]});
        }
    }
}

float MarkerScale::PI(int32_t spot) const {
    if (spot < 1 || spot > MaxSpots) {
        return 0.0f;
    }
    return Estimate(piMarkers_, document_.Spots.SpotX[spot]);
}

float MarkerScale::MG(int32_t spot) const {
    if (spot < 1 || spot > MaxSpots) {
        return 0.0f;
    }
    return Estimate(mwMarkers_, document_.Spots.SpotY[spot]);
}

float MarkerScale::Estimate(const std::vector<Marker>& markers, int32_t position) {
    constexpr int32_t Far = 10000;  // every search starts from this distance
    const int none = -1;
    const int count = static_cast<int>(markers.size());

    // The nearest marker at or beyond the position (R) and the nearest before it (L); a later
    // marker replaces the choice only when strictly closer.
    int right = none;
    int left = none;
    int32_t rightDistance = Far;
    int32_t leftDistance = Far;
    for (int i = 0; i < count; ++i) {
        const int32_t d = markers[i].Position - position;
        if (d >= 0) {
            if (d < rightDistance) {
                rightDistance = d;
                right = i;
            }
        } else if (-d < leftDistance) {
            leftDistance = -d;
            left = i;
        }
    }
    // Without markers on both sides: the two nearest markers, whichever side they are on.
    if (left == none || right == none) {
        right = none;
        left = none;
        rightDistance = Far;
        leftDistance = Far;
        for (int i = 0; i < count; ++i) {
            const int32_t d = std::abs(markers[i].Position - position);
            if (d < rightDistance) {
                rightDistance = d;
                right = i;
            }
        }
        for (int i = 0; i < count; ++i) {
            const int32_t d = std::abs(markers[i].Position - position);
            if (i != right && d < leftDistance) {
                leftDistance = d;
                left = i;
            }
        }
    }
    if (right == none) {
        return 0.0f;
    }
    const Marker& r = markers[right];
    if (left == none) {
        return r.Value;
    }
    const Marker& l = markers[left];
    // Two markers at the same position give no slope: the nearer one (the first on a tie)
    // stands for both.
    if (l.Position == r.Position) {
        return r.Value;
    }
    const auto slope =
        static_cast<float>((static_cast<double>(l.Value) - r.Value) / (l.Position - r.Position));
    const auto estimate = static_cast<float>(static_cast<double>(l.Value) +
                                             static_cast<double>(position - l.Position) * slope);
    // Only absurd entered values overflow a single; the list then shows the nearer marker.
    return std::isfinite(estimate) ? estimate : r.Value;
}

float PI(const GelDocument& document, int32_t spot) {
    return MarkerScale(document).PI(spot);
}

float MG(const GelDocument& document, int32_t spot) {
    return MarkerScale(document).MG(spot);
}

}  // namespace gelmira
