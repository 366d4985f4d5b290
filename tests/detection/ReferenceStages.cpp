/*
 * Reference versions of the detection stages, written plainly to be matched bit for bit. Smooth
 * applies a separable 1-2-3-2-1 filter in place. Streak divides out a per-column, then per-row
 * background built from running maxima and minima. Segment marks dark pixels, labels 4-connected
 * runs column by column and erases small components, then hands the label map to GrowAndSeparate
 * and SpotStatistics. The three stages push 0 to the gauge log first and -1 last, and reject a
 * width or height above 2000 with ImageTooLarge; ring columns and label buffers hold rows up to
 * 2001. Raster coordinates are 1-based, and region bounds are the 0-based geometry plus 1.
 */
#include "ReferenceStages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Rounding.h"

namespace gelmira::reference {

namespace {

// A ring of column slots 1..slots, each with entries 1..2001 indexed by row.
class ColumnRing {
public:
    // Slot s occupies entries s*2002 .. s*2002+2001 of one vector. At does no bounds check, so
    // slot must stay in 0..slots and y in 0..2001.
    explicit ColumnRing(int slots) : values_(static_cast<std::size_t>(slots + 1) * 2002, 0) {}
    int& At(int slot, int32_t y) { return values_[static_cast<std::size_t>(slot) * 2002 + y]; }

private:
    std::vector<int> values_;
};

// The windowed running maximum of line(lo..hi), kept with its position and rescanned when
// that position leaves the window; the result is indexed lo..hi.
template <typename Line>
std::vector<int> RunningMaximum(Line line, int32_t lo, int32_t hi) {
    // The window at row y covers max(lo, y-35)..min(hi, y+35), 71 rows wide away from the ends. m
    // is sized hi+1 so it is indexed by row directly.
    std::vector<int> m(static_cast<std::size_t>(hi) + 1, 0);
    int32_t low = lo;
    int32_t high = Min(hi, lo + 35);
    int maximum = line(low);
    int32_t position = low;
    for (int32_t p = low + 1; p <= high; ++p) {
        if (line(p) > maximum) {
            maximum = line(p);
            position = p;
        }
    }
    m[lo] = maximum;
    for (int32_t y = lo + 1; y <= hi; ++y) {
        // low moves only once y passes lo+35, and high stops at hi; together this keeps the window
        // centred.
        if (y > lo + 35) {
            ++low;
        }
        if (y <= hi - 35) {
            ++high;
        }
        const int v = line(high);
        // Strict > keeps the earliest position of a tied maximum. A rescan therefore happens when
        // that copy leaves, even if an equal value remains, and the rescan again picks the first
        // largest value.
        if (v > maximum) {
            maximum = v;
            position = high;
        } else if (position == low - 1) {
            maximum = line(low);
            position = low;
            for (int32_t p = low + 1; p <= high; ++p) {
                if (line(p) > maximum) {
                    maximum = line(p);
                    position = p;
                }
            }
        }
        m[y] = maximum;
    }
    return m;
}

// The running minimum of m[lo..hi] moved like the maximum, never below 1.
std::vector<int> RunningBackground(const std::vector<int>& m, int32_t lo, int32_t hi) {
    // The minimum of running maxima over the same window is a one-dimensional closing. Each
    // background[y] is at least the line value at y, and dark features narrower than the window
    // are filled in.
    std::vector<int> background(static_cast<std::size_t>(hi) + 1, 0);
    int32_t low = lo;
    int32_t high = Min(hi, lo + 35);
    int minimum = m[low];
    int32_t position = low;
    for (int32_t p = low + 1; p <= high; ++p) {
        if (m[p] < minimum) {
            minimum = m[p];
            position = p;
        }
    }
    // Background never falls below 1, which keeps the division in Divided defined.
    if (minimum < 1) {
        minimum = 1;
    }
    background[lo] = minimum;
    for (int32_t y = lo + 1; y <= hi; ++y) {
        if (y > lo + 35) {
            ++low;
        }
        if (y <= hi - 35) {
            ++high;
        }
        const int v = m[high];
        if (v < minimum) {
            minimum = v;
            position = high;
        } else if (position == low - 1) {
            minimum = m[low];
            position = low;
            for (int32_t p = low + 1; p <= high; ++p) {
                if (m[p] < minimum) {
                    minimum = m[p];
                    position = p;
                }
            }
        }
        // The clamp changes the tracked minimum itself. After it, a later 1 no longer counts as a
        // new minimum, while a 0 still replaces it and moves the position.
        if (minimum < 1) {
            minimum = 1;
        }
        background[y] = minimum;
    }
    return background;
}

uint8_t Divided(int value, int background) {
    // Computed in double, narrowed to float, then clamped and truncated: value 100 over background
    // 200 gives 127.5, stored as 127. The negated test also sends NaN to 0.
    float quotient = static_cast<float>(value * 255.0 / background);
    if (quotient > 255) {
        quotient = 255;
    }
    if (!(quotient >= 0)) {
        quotient = 0;
    }
    return static_cast<uint8_t>(Trunc(quotient));
}

}  // namespace

DetectionResult Smooth(TByteArray& raster, const TGeometry& geometry, int32_t width, int32_t height,
                       GaugeLog& gauge) {
    gauge.push_back(0);
    if (width > 2000 || height > 2000) {
        gauge.push_back(-1);
        return DetectionResult::ImageTooLarge;
    }
    // Five ring slots hold vertically smoothed columns; slotMap[1..5] gives the slot for column
    // offsets -2..+2 around the output column.
    ColumnRing ring(10);
    std::array<int, 6> slotMap{};
    const int32_t xs = Trunc(geometry[RegionX0]) + 1;
    const int32_t xe = Trunc(geometry[RegionX1]) + 1;
    const int32_t ys = Trunc(geometry[RegionY0]) + 1;
    const int32_t ye = Trunc(geometry[RegionY1]) + 1;
    // Two extra iterations flush the last two output columns, since column x-2 is written while x
    // is read.
    for (int32_t x = xs; x <= xe + 2; ++x) {
        // Gauge runs from 0 at xs to 100 at xe+2.
        gauge.push_back(Round(static_cast<double>(x - xs) * 100 / (xe + 2 - xs)));
        int slot = 0;
        // The first column fills offsets -2..0 at once, repeating the left edge; the next two
        // columns fill offsets +1 and +2.
        if (x == xs) {
            slotMap[1] = slotMap[2] = slotMap[3] = 3;
            slot = 3;
        } else if (x <= xs + 2) {
            slot = x - xs + 3;
            slotMap[slot] = slot;
        } else {
            // Shifts the window. While new columns arrive, the next slot cycles through 1..5,
            // reusing the one no longer referenced. Past xe, slotMap[5] keeps the value just
            // copied to slotMap[4], which repeats the last column.
            for (int k = 1; k <= 4; ++k) {
                slotMap[k] = slotMap[k + 1];
            }
            if (x <= xe) {
                slotMap[5] = slotMap[5] + 1;
                if (slotMap[5] == 6) {
                    slotMap[5] = 1;
                }
                slot = slotMap[5];
            }
        }
        if (x <= xe) {
            int w[5];  // w(-2) .. w(+2)
            // Top edge repeated: rows ys-2 and ys-1 read as row ys.
            w[0] = w[1] = w[2] = raster.Pixel(x, ys);
            w[3] = raster.Pixel(x, ys + 1);
            w[4] = raster.Pixel(x, ys + 2);
            for (int32_t y = ys; y <= ye; ++y) {
                const float sum = static_cast<float>(w[0] + 2 * w[1] + 3 * w[2] + 2 * w[3] + w[4]);
                // Weights 1,2,3,2,1 sum to 9 and the quotient is truncated: rows 10,10,10,20,30
                // give 130/9 = 14.4, stored as 14.
                ring.At(slot, y) = Trunc(sum / 9.0f);
                for (int k = 0; k < 4; ++k) {
                    w[k] = w[k + 1];
                }
                // Near the bottom w[4] is not reloaded, so the last row repeats.
                if (y + 3 <= ye) {
                    w[4] = raster.Pixel(x, y + 3);
                }
            }
        }
        // Writing in place works because column x-2 went into the ring two iterations earlier and
        // is not read from the raster again. Pixels outside the region keep their values.
        if (x >= xs + 2) {
            const int32_t xo = x - 2;
            for (int32_t y = ys; y <= ye; ++y) {
                const float sum =
                    static_cast<float>(ring.At(slotMap[1], y) + 2 * ring.At(slotMap[2], y) +
                                       3 * ring.At(slotMap[3], y) + 2 * ring.At(slotMap[4], y) +
                                       ring.At(slotMap[5], y));
                raster.Pixel(xo, y) = static_cast<uint8_t>(Trunc(sum / 9.0f));
            }
        }
    }
    gauge.push_back(-1);
    return DetectionResult::Completed;
}

DetectionResult Streak(const TByteArray& source, TByteArray& destination, const TGeometry& geometry,
                       int32_t width, int32_t height, GaugeLog& gauge) {
    gauge.push_back(0);
    if (width > 2000 || height > 2000) {
        gauge.push_back(-1);
        return DetectionResult::ImageTooLarge;
    }
    // Zeroes columns 1..width-1 and rows 1..height-1 of destination before the passes.
    for (int32_t x = 1; x <= width - 1; ++x) {
        for (int32_t y = 1; y <= height - 1; ++y) {
            destination.Pixel(x, y) = 0;
        }
    }
    // Unlike Smooth, the upper bounds get no +1, so WholeImage(40, 30) processes columns 1..39 and
    // rows 1..29.
    const int32_t xs = Trunc(geometry[RegionX0]) + 1;
    const int32_t xe = Trunc(geometry[RegionX1]);
    const int32_t ys = Trunc(geometry[RegionY0]) + 1;
    const int32_t ye = Trunc(geometry[RegionY1]);
    for (int32_t x = xs; x <= xe; ++x) {
        // The guard avoids dividing by zero for a one-column region. The column pass reports 0..50
        // and the row pass 50..100.
        if (xe > xs) {
            gauge.push_back(Round(static_cast<double>(x - xs) * 50 / (xe - xs)));
        }
        // Column pass: each source column is divided by its own background, which scales
        // background to 255.
        const std::vector<int> m =
            RunningMaximum([&](int32_t y) { return int{source.Pixel(x, y)}; }, ys, ye);
        const std::vector<int> background = RunningBackground(m, ys, ye);
        for (int32_t y = ys; y <= ye; ++y) {
            destination.Pixel(x, y) = Divided(source.Pixel(x, y), background[y]);
        }
    }
    for (int32_t y = ys; y <= ye; ++y) {
        if (ye > ys) {
            gauge.push_back(Round(static_cast<double>(y - ys) * 50 / (ye - ys) + 50));
        }
        // Row pass on the column-normalised result. m and background are computed for the whole
        // row before any pixel of it is overwritten.
        const std::vector<int> m =
            RunningMaximum([&](int32_t x) { return int{destination.Pixel(x, y)}; }, xs, xe);
        const std::vector<int> background = RunningBackground(m, xs, xe);
        for (int32_t x = xs; x <= xe; ++x) {
            destination.Pixel(x, y) = Divided(destination.Pixel(x, y), background[x]);
        }
    }
    gauge.push_back(-1);
    return DetectionResult::Completed;
}

DetectionResult Segment(const TByteArray& work, const TByteArray& imageData, TWordArray& labels,
                        GaugeLog& gauge, int32_t width, int32_t height, const TGeometry& geometry,
                        TQuantParams& quantParams, TSpotTable& spots) {
    gauge.push_back(0);
    if (width > 2000 || height > 2000) {
        gauge.push_back(-1);
        return DetectionResult::ImageTooLarge;
    }
    // Clears entries 1..MaxSpots; SpotStatistics clears them again at the end.
    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotX[k] = spots.SpotY[k] = spots.SpotFlag[k] = spots.SpotPrint[k] =
            spots.SpotCalib[k] = 0;
        spots.SpotArea[k] = spots.SpotInten[k] = spots.SpotMinOD[k] = spots.SpotMaxOD[k] =
            spots.SpotPI[k] = 0;
    }
    ColumnRing ring(10);
    // Nine ring slots hold raw work columns; slotMap[1..9] gives offsets -4..+4 around the centre
    // column xc = x - 4.
    std::array<int, 10> slotMap{};
    // Label columns indexed by row: previous is column xc-1 and current is column xc. Column xc-1
    // reaches the label array only at the end of the iteration for xc, after merges and removals
    // found there have rewritten it.
    std::vector<uint16_t> previous(2002, 0), current(2002, 0);
    // Per label: inUse marks it taken, first holds its first column (0 once the component has
    // ended and been kept), and count holds its pixel total.
    std::vector<int> inUse(MaxSpots + 1, 0), first(MaxSpots + 1, 0);
    std::vector<float> count(MaxSpots + 1, 0.0f);

    const int32_t xs = Trunc(geometry[RegionX0]) + 1;
    const int32_t xe = Trunc(geometry[RegionX1]) + 1;
    const int32_t ys = Trunc(geometry[RegionY0]) + 1;
    const int32_t ye = Trunc(geometry[RegionY1]) + 1;
    const int separation = quantParams[SeparationParam];
    const int areaParam = quantParams[AreaParam];

    // Threshold is the darkest imageData grey inside the region shrunk by 5 on each side, plus 10.
    // If that shrunk area is empty, the threshold stays 265 and no pixel passes the brightness
    // test.
    int threshold = 255;
    for (int32_t x = xs + 5; x <= xe - 5; ++x) {
        for (int32_t y = ys + 5; y <= ye - 5; ++y) {
            threshold = Min(threshold, imageData.Pixel(x, y));
        }
    }
    threshold += 10;

    // Rewrites one label in columns x0..x1 of the label array, over the labelled rows only.
    auto replaceInLabels = [&](uint16_t from, uint16_t to, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = ys + 4; y <= ye - 4; ++y) {
                if (labels.Item(x, y) == from) {
                    labels.Item(x, y) = to;
                }
            }
        }
    };
    auto replaceInColumn = [&](std::vector<uint16_t>& column, uint16_t from, uint16_t to,
                               int32_t lastRow) {
        for (int32_t y = ys + 4; y <= lastRow; ++y) {
            if (column[y] == from) {
                column[y] = to;
            }
        }
    };
    auto writeColumn = [&](int32_t x, const std::vector<uint16_t>& column) {
        for (int32_t y = ys + 4; y <= ye - 4; ++y) {
            labels.Item(x, y) = column[y];
        }
    };

    for (int32_t x = xs; x <= xe; ++x) {
        gauge.push_back(Round(static_cast<double>(x - xs) * 85 / (xe - xs)));
        int slot = 0;
        // The first nine columns fill slots 1..9 in order. After that the window shifts, and
        // slotMap[9] cycles through 1..9, replacing the column that just left.
        if (x <= xs + 8) {
            if (x == xs) {
                for (int k = 1; k <= 9; ++k) {
                    slotMap[k] = k;
                }
            }
            slot = x - xs + 1;
        } else {
            for (int k = 1; k <= 8; ++k) {
                slotMap[k] = slotMap[k + 1];
            }
            slotMap[9] = slotMap[9] + 1;
            if (slotMap[9] == 10) {
                slotMap[9] = 1;
            }
            slot = slotMap[9];
        }
        for (int32_t y = ys; y <= ye; ++y) {
            ring.At(slot, y) = work.Pixel(x, y);
        }
        // Nothing is labelled until nine columns are loaded, so the first centre column is xs+4.
        if (x < xs + 8) {
            continue;
        }
        const int32_t xc = x - 4;
        // Rows and columns within 4 of the region edge never get labels, because the masks reach 4
        // pixels out.
        for (int32_t y = ys + 4; y <= ye - 4; ++y) {
            auto w = [&](int dx, int dy) { return ring.At(slotMap[dx + 5], y + dy); };
            // The inner mask weighs 16 and the 20-point outer ring 20, so both rounded quotients
            // are four times a mean. Inner greys of 100 and outer greys of 130 give 400 and 520,
            // so diff = 120 is what separation is compared with.
            const int innerSum = 4 * w(0, 0) + w(-1, 0) + w(1, 0) + w(-2, 0) + w(2, 0) + w(-1, -1) +
                                 w(0, -1) + w(1, -1) + w(-1, 1) + w(0, 1) + w(1, 1) + w(0, -2) +
                                 w(0, 2);
            const int outerSum = w(0, -4) + w(-1, -4) + w(-2, -3) + w(-3, -2) + w(-4, -1) +
                                 w(-4, 0) + w(-4, 1) + w(-3, 2) + w(-2, 3) + w(-1, 4) + w(0, 4) +
                                 w(1, 4) + w(2, 3) + w(3, 2) + w(4, 1) + w(4, 0) + w(4, -1) +
                                 w(3, -2) + w(2, -3) + w(1, -4);
            const int inner = Round(innerSum / 4.0);
            const int outer = Round(outerSum / 5.0);
            const int diff = outer - inner;
            // A pixel is background (0) only when it is lighter than the threshold and its ring is
            // not lighter than its centre by more than separation; otherwise it is marked 1.
            labels.Item(xc, y) = (w(0, 0) > threshold && separation >= diff) ? 0 : 1;
        }
        // r is the label of the run continuing from the row above in this column, reset to 0 by a
        // background pixel.
        int r = 0;
        for (int32_t y = ys + 4; y <= ye - 4; ++y) {
            if (labels.Item(xc, y) == 0) {
                r = 0;
                current[y] = 0;
                continue;
            }
            // Read as signed, so the removed mark 65534 counts as -2, meaning no label.
            const int a = static_cast<int16_t>(previous[y]);
            if (a <= 0) {
                if (r >= 1) {
                    count[r] += 1;
                    current[y] = static_cast<uint16_t>(r);
                } else {
                    // A new component takes the lowest free label number.
                    int k = 1;
                    while (k <= MaxSpots && inUse[k] != 0) {
                        ++k;
                    }
                    // No free label: the previous column is flushed, columns xc..xe-4 are cleared
                    // to 0, and the stage stops after hiding the gauge.
                    if (k > MaxSpots) {
                        if (x > xs + 8) {
                            writeColumn(xc - 1, previous);
                        }
                        for (int32_t cx = xc; cx <= xe - 4; ++cx) {
                            for (int32_t cy = ys + 4; cy <= ye - 4; ++cy) {
                                labels.Item(cx, cy) = 0;
                            }
                        }
                        gauge.push_back(-1);
                        return DetectionResult::SpotNumbersExhausted;
                    }
                    inUse[k] = 1;
                    first[k] = xc;
                    count[k] = 1;
                    current[y] = static_cast<uint16_t>(k);
                    r = k;
                }
            } else if (r == a) {
                count[a] += 1;
                current[y] = static_cast<uint16_t>(a);
            } else {
                // The run above and the left neighbour carry different labels that now touch, so r
                // is folded into a. This happens in previous, in current up to this row, and in
                // the label array from first[r] to xc-2. Counts add, first takes the earlier
                // column, and r is freed.
                if (r > 0) {
                    const auto from = static_cast<uint16_t>(r);
                    const auto to = static_cast<uint16_t>(a);
                    replaceInColumn(previous, from, to, ye - 4);
                    replaceInColumn(current, from, to, y);
                    if (first[r] < xc - 1) {
                        replaceInLabels(from, to, first[r], xc - 2);
                    }
                    count[a] += count[r];
                    first[a] = Min(first[a], first[r]);
                    inUse[r] = 0;
                }
                r = a;
                count[a] += 1;
                current[y] = static_cast<uint16_t>(a);
            }
        }
        // A component still in use and not yet kept that has no pixel in current has ended. It is
        // erased as 65534 if its count is at most areaParam. Otherwise first becomes 0, which
        // keeps it and exempts it from later checks; its number stays in use and is never reused.
        for (int k = 1; k <= MaxSpots; ++k) {
            if (inUse[k] == 0 || first[k] == 0) {
                continue;
            }
            bool inCurrent = false;
            for (int32_t y = ys + 4; y <= ye - 4; ++y) {
                inCurrent = inCurrent || current[y] == k;
            }
            if (inCurrent) {
                continue;
            }
            if (areaParam >= count[k]) {
                inUse[k] = 0;
                replaceInColumn(previous, static_cast<uint16_t>(k), 65534, ye - 4);
                replaceInLabels(static_cast<uint16_t>(k), 65534, first[k], xc - 2);
            } else {
                first[k] = 0;
            }
        }
        // The first centre column has no labelled column before it to write.
        if (x > xs + 8) {
            writeColumn(xc - 1, previous);
        }
        // current becomes previous; the old buffer is reused, and every labelled row of it is
        // rewritten in the next column before being read.
        std::swap(previous, current);
    }
    // After the last column, every component in use and not yet kept is tested against areaParam,
    // whether or not it reaches the last column. previous now holds column xe-4.
    const int32_t xc = xe - 4;
    for (int k = 1; k <= MaxSpots; ++k) {
        if (inUse[k] != 0 && first[k] != 0 && areaParam >= count[k]) {
            inUse[k] = 0;
            replaceInColumn(previous, static_cast<uint16_t>(k), 65534, ye - 4);
            replaceInLabels(static_cast<uint16_t>(k), 65534, first[k], xc - 1);
        }
    }
    writeColumn(xe - 4, previous);

    GrowAndSeparate(labels, geometry, width, height);
    gauge.push_back(95);
    SpotStatistics(imageData, labels, quantParams, width, height, spots, geometry);
    gauge.push_back(100);
    gauge.push_back(-1);
    return DetectionResult::Completed;
}

void GrowAndSeparate(TWordArray& labels, const TGeometry& geometry, int32_t, int32_t) {
    // The same labelled area as in Segment: bounds rounded, plus 1, and shrunk by 4 on each side.
    const int32_t xs = Round(geometry[RegionX0]) + 1 + 4;
    const int32_t xe = Round(geometry[RegionX1]) + 1 - 4;
    const int32_t ys = Round(geometry[RegionY0]) + 1 + 4;
    const int32_t ye = Round(geometry[RegionY1]) + 1 - 4;
    if (xe < xs || ye < ys) {
        return;
    }
    using Column = std::vector<uint16_t>;  // indexed by row, 0 outside ys..ye
    // A copy of column x's labels, 0 outside ys..ye.
    auto load = [&](int32_t x) {
        Column column(static_cast<std::size_t>(ye) + 2, 0);
        for (int32_t y = ys; y <= ye; ++y) {
            column[y] = labels.Item(x, y);
        }
        return column;
    };
    const Column empty(static_cast<std::size_t>(ye) + 2, 0);

    // Two growth sweeps, left to right then right to left. In each sweep a label spreads only from
    // pixels as loaded, so it grows by at most one pixel.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int32_t> order;
        for (int32_t x = xs; x <= xe; ++x) {
            order.push_back(x);
        }
        if (pass == 1) {
            std::reverse(order.begin(), order.end());
        }
        const auto n = static_cast<int32_t>(order.size());
        // Slots 0 previous, 1 centre, 2 next; A is written, B keeps the loaded labels.
        std::array<Column, 3> a{empty, load(order[0]), n > 1 ? load(order[1]) : empty};
        std::array<Column, 3> b = a;
        // Grown cells go into a, while the tests read b, the labels as loaded. Cells claimed in
        // this sweep therefore do not spread further in it.
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t y = ys; y <= ye; ++y) {
                const uint16_t lab = b[1][y];
                const uint16_t up = y > ys ? b[1][y - 1] : 0;
                const uint16_t down = y < ye ? b[1][y + 1] : 0;
                // Only positive labels spread; 0 and 65534 do not. A pixel whose upper, lower and
                // previous-column neighbours are all non-zero and whose next-column neighbour is
                // positive is skipped as interior.
                if (static_cast<int16_t>(lab) > 0 &&
                    !(up != 0 && down != 0 && b[0][y] != 0 && static_cast<int16_t>(b[2][y]) > 0)) {
                    const int neighbours[8][2] = {{0, -1}, {0, 0},  {0, 1}, {1, -1},
                                                  {1, 1},  {2, -1}, {2, 0}, {2, 1}};
                    // Offsets are {slot, row} covering all eight neighbours. Only cells still 0
                    // are claimed, so the first claimant in sweep order wins and 65534 cells stay.
                    // Claims into slot 0 are not stored, because that column was written in the
                    // step before, so each sweep grows labels vertically and toward the next
                    // column only.
                    for (const auto& neighbour : neighbours) {
                        const int32_t yy = y + neighbour[1];
                        if (yy >= ys && yy <= ye && a[neighbour[0]][yy] == 0) {
                            a[neighbour[0]][yy] = lab;
                        }
                    }
                }
            }
            for (int32_t y = ys; y <= ye; ++y) {
                labels.Item(order[i], y) = a[1][y];
            }
            a[0] = a[1];
            b[0] = b[1];
            a[1] = a[2];
            b[1] = b[2];
            a[2] = i + 2 < n ? load(order[i + 2]) : empty;
            b[2] = a[2];
        }
    }

    // Separation sweep: where two different positive labels touch horizontally or vertically, the
    // earlier pixel (left or above) is set to 0, leaving a background gap. Each column is written
    // only after the next column has been checked against it.
    Column previous = empty;
    for (int32_t x = xs; x <= xe; ++x) {
        Column current = load(x);
        for (int32_t y = ys; y <= ye; ++y) {
            const auto lab = static_cast<int16_t>(current[y]);
            if (lab <= 0) {
                continue;
            }
            if (static_cast<int16_t>(previous[y]) > 0 && previous[y] != current[y]) {
                previous[y] = 0;
            }
            if (y > ys && static_cast<int16_t>(current[y - 1]) > 0 &&
                current[y - 1] != current[y]) {
                current[y - 1] = 0;
            }
        }
        if (x > xs) {
            for (int32_t y = ys; y <= ye; ++y) {
                labels.Item(x - 1, y) = previous[y];
            }
        }
        previous = current;
    }
    for (int32_t y = ys; y <= ye; ++y) {
        labels.Item(xe, y) = previous[y];
    }
}

void SpotStatistics(const TByteArray& imageData, const TWordArray& labels,
                    TQuantParams& quantParams, int32_t, int32_t, TSpotTable& spots,
                    const TGeometry& geometry) {
    // Clears these fields for 1..MaxSpots; other fields and entry 0 keep their values.
    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotX[k] = spots.SpotY[k] = spots.SpotFlag[k] = spots.SpotPrint[k] =
            spots.SpotCalib[k] = 0;
        spots.SpotArea[k] = spots.SpotInten[k] = spots.SpotMinOD[k] = spots.SpotMaxOD[k] =
            spots.SpotPI[k] = 0;
    }
    quantParams[FoundSpots] = 0;
    const int32_t xs = Round(geometry[RegionX0]) + 1 + 4;
    const int32_t xe = Round(geometry[RegionX1]) + 1 - 4;
    const int32_t ys = Round(geometry[RegionY0]) + 1 + 4;
    const int32_t ye = Round(geometry[RegionY1]) + 1 - 4;
    // Scans column by column, top to bottom. Labels ≤ 0 are skipped: background is 0, and 65534
    // reads as -2.
    for (int32_t x = xs; x <= xe; ++x) {
        for (int32_t y = ys; y <= ye; ++y) {
            const int k = static_cast<int16_t>(labels.Item(x, y));
            if (k <= 0) {
                continue;
            }
            const int g = imageData.Pixel(x, y);
            // Grey 255 gives 0.05, and grey 0 gives 255 × 0.01171875 + 0.05 = 3.03828125.
            const float od = static_cast<float>(255 - g) * 0.01171875f + 0.05f;
            // Any pixel of grey 0 sets the spot's flag.
            if (g == 0) {
                spots.SpotFlag[k] = 1;
            }
            spots.SpotArea[k] += 1;
            spots.SpotInten[k] += od;
            // The first pixel of a label counts it in FoundSpots and starts MinOD and MaxOD. The
            // >= test below then also sets the position.
            if (spots.SpotArea[k] == 1) {
                quantParams[FoundSpots] = static_cast<int16_t>(quantParams[FoundSpots] + 1);
                spots.SpotMinOD[k] = od;
                spots.SpotMaxOD[k] = od;
            }
            if (od < spots.SpotMinOD[k]) {
                spots.SpotMinOD[k] = od;
            }
            // >= moves the position to the last pixel of highest density in column-major order.
            if (od >= spots.SpotMaxOD[k]) {
                spots.SpotMaxOD[k] = od;
                spots.SpotX[k] = static_cast<int16_t>(x);
                spots.SpotY[k] = static_cast<int16_t>(y);
            }
        }
    }
    // Area becomes the pixel count times PixelArea: 40 pixels at 0.25 give 10.
    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotArea[k] = spots.SpotArea[k] * geometry[PixelArea];
    }
}

}  // namespace gelmira::reference
