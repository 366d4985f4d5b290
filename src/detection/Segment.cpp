#include "detection/Segment.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "detection/SpotPixels.h"

namespace gelmira {

namespace {

constexpr int32_t kBorder = SegmentBorder;

// The spot marks are computed for a strip of neighbouring centre columns at a time, row
// by row, where the raster's rows are contiguous; the labelling then walks the strip
// column by column.
constexpr int32_t kStripColumns = 64;

// Finished label columns are collected and written to the label map a group at a time,
// row by row, instead of one strided column at a time.
constexpr int32_t kPendingColumns = 32;

// Spot numbers 1..MaxSpots not in use; the smallest is handed out first.
class FreeNumbers {
public:
    FreeNumbers() {
        bits_.fill(~uint64_t{0});
        bits_[0] &= ~uint64_t{1};  // 0 is no spot number
        for (int k = MaxSpots + 1; k < kWords * 64; ++k) {
            bits_[k / 64] &= ~(uint64_t{1} << (k % 64));
        }
    }
    // The smallest free number, taken; 0 when all are in use.
    int Take() {
        for (int word = 0; word < kWords; ++word) {
            if (bits_[word] != 0) {
                const int bit = std::countr_zero(bits_[word]);
                bits_[word] &= ~(uint64_t{1} << bit);
                return word * 64 + bit;
            }
        }
        return 0;
    }
    void Release(int k) { bits_[k / 64] |= uint64_t{1} << (k % 64); }

private:
    static constexpr int kWords = (MaxSpots + 64) / 64;
    std::array<uint64_t, kWords> bits_;
};

// The marks of one strip of centre columns: 1 for a spot pixel, 0 for background, stored
// row-major as [row * kStripColumns + column - FirstColumn].
class CandidateStrip {
public:
    explicit CandidateStrip(int32_t rows)
        : marks_(static_cast<std::size_t>(rows) * kStripColumns) {}

    bool Covers(int32_t column) const { return column >= first_ && column <= last_; }
    // The mark of `column` in row 0; the marks of the following rows come every
    // kStripColumns bytes.
    const uint8_t* Column(int32_t column) const { return &marks_[column - first_]; }

    // Marks the centre columns first..last, rows firstRow..lastRow (1-based; every pixel
    // within 4 of them lies in the raster).
    void Compute(const TByteArray& work, int32_t first, int32_t last, int32_t firstRow,
                 int32_t lastRow, int16_t threshold, int16_t separation) {
        first_ = first;
        last_ = last;
        const int32_t columns = last - first + 1;
        for (int32_t y = firstRow; y <= lastRow; ++y) {
            const uint8_t* m4 = &work.Pixel(first, y - 4);
            const uint8_t* m3 = &work.Pixel(first, y - 3);
            const uint8_t* m2 = &work.Pixel(first, y - 2);
            const uint8_t* m1 = &work.Pixel(first, y - 1);
            const uint8_t* c0 = &work.Pixel(first, y);
            const uint8_t* p1 = &work.Pixel(first, y + 1);
            const uint8_t* p2 = &work.Pixel(first, y + 2);
            const uint8_t* p3 = &work.Pixel(first, y + 3);
            const uint8_t* p4 = &work.Pixel(first, y + 4);
            uint8_t* out = &marks_[static_cast<std::size_t>(y - firstRow) * kStripColumns];
            // Every sum fits 16 bits, which lets the loop work on eight pixels at a time.
            for (int32_t i = 0; i < columns; ++i) {
                const uint16_t centre = c0[i];
                // Four times the centre and its twelve nearest neighbours (within 2).
                const auto innerSum = static_cast<uint16_t>(
                    4 * centre + c0[i - 1] + c0[i + 1] + c0[i - 2] + c0[i + 2] + m1[i - 1] + m1[i] +
                    m1[i + 1] + p1[i - 1] + p1[i] + p1[i + 1] + m2[i] + p2[i]);
                // The twenty pixels on the ring of radius 4.
                const auto outerSum = static_cast<uint16_t>(
                    m4[i - 1] + m4[i] + m4[i + 1] + m3[i - 2] + m3[i + 2] + m2[i - 3] + m2[i + 3] +
                    m1[i - 4] + m1[i + 4] + c0[i - 4] + c0[i + 4] + p1[i - 4] + p1[i + 4] +
                    p2[i - 3] + p2[i + 3] + p3[i - 2] + p3[i + 2] + p4[i - 1] + p4[i] + p4[i + 1]);
                // innerSum / 4 rounded half to even, outerSum / 5 rounded (a fifth of a
                // whole number is never halfway).
                const auto inner =
                    static_cast<int16_t>((innerSum + 1 + ((innerSum >> 2) & 1)) >> 2);
                const auto outer = static_cast<int16_t>(static_cast<uint16_t>(outerSum + 2) / 5);
                const auto depth = static_cast<int16_t>(outer - inner);
                const bool background = centre > threshold && separation >= depth;
                out[i] = background ? 0 : 1;
            }
        }
    }

private:
    std::vector<uint8_t> marks_;
    int32_t first_ = 1;
    int32_t last_ = 0;
};

// The state of a spot number during the sweep. A number is free (not InUse), open (InUse,
// First set) or closed (InUse, First = 0); closed numbers are never handed out again,
// merged and removed ones are.
struct SweepSpot {
    bool InUse = false;
    bool Listed = false;  // in the list of open numbers
    int32_t First = 0;    // first column, 0 once closed
    int32_t Count = 0;    // pixels
    int32_t SeenIn = 0;   // the last column holding one of its pixels
    // The rows (0-based within the labelled rows) its pixels span, so that rewrites of
    // its number touch only those rows.
    int32_t RowMin = 0;
    int32_t RowMax = 0;
};

// The column sweep: marks spot pixels and labels them column by column, keeping the
// labels of the previous column P and the current column C; a column's labels go to the
// label map once the next column has been labelled, because merges still change them.
class ColumnSweep {
public:
    ColumnSweep(const TByteArray& work, TWordArray& labels, const PixelBox& region,
                int16_t threshold, int16_t separation, int32_t areaParam, Progress& gauge)
        : work_(work),
          labels_(labels),
          region_(region),
          firstRow_(region.Top1() + kBorder),
          rows_(region.Height() - 2 * kBorder),
          lastCentre_(region.Right1() - kBorder),
          threshold_(threshold),
          separation_(separation),
          areaParam_(areaParam),
          gauge_(gauge),
          strip_(rows_),
          previous_(static_cast<std::size_t>(rows_)),
          current_(static_cast<std::size_t>(rows_)),
          pendingStride_(StripColumnStride(rows_, sizeof(uint16_t))),
          pending_(kPendingColumns * pendingStride_) {}

    // False when the spot numbers ran out; the label map is then left clean (see
    // Segment).
    bool Run() {
        const int32_t xs = region_.Left1(), xe = region_.Right1();
        for (int32_t x = xs; x <= xe; ++x) {
            gauge_.SetGauge(Round(static_cast<double>(x - xs) * 85 / (xe - xs)));
            // Column x completes the neighbourhood of the column 4 to its left.
            if (x < xs + 2 * kBorder) {
                continue;
            }
            const int32_t xc = x - kBorder;
            const bool previousIsLabelled = x > xs + 2 * kBorder;
            if (!LabelColumn(xc)) {
                if (previousIsLabelled) {
                    WriteColumn(xc - 1, previous_);
                }
                FlushColumns();
                ClearColumns(xc, lastCentre_);
                return false;
            }
            CloseFinished(xc);
            if (previousIsLabelled) {
                WriteColumn(xc - 1, previous_);
            }
            std::swap(previous_, current_);
        }
        // The spots reaching the last column are still open.
        const int32_t last = lastCentre_;
        for (const int16_t k : open_) {
            const SweepSpot& spot = spots_[k];
            if (spot.InUse && spot.First != 0 && areaParam_ >= spot.Count) {
                Remove(k, last - 1);
            }
        }
        WriteColumn(last, previous_);
        FlushColumns();
        return true;
    }

private:
    uint16_t* LabelAt(int32_t x, int32_t row) { return &labels_.Item(x, firstRow_ + row); }

    // Labels column xc into C from its marks and from P (its left neighbour); spots
    // meeting in this column are merged into the left neighbour's number.
    bool LabelColumn(int32_t xc) {
        if (!strip_.Covers(xc)) {
            strip_.Compute(work_, xc, Min(xc + kStripColumns - 1, lastCentre_), firstRow_,
                           firstRow_ + rows_ - 1, threshold_, separation_);
        }
        const uint8_t* mark = strip_.Column(xc);
        int run = 0;  // the label of the run of spot pixels above, 0 after background
        for (int32_t row = 0; row < rows_; ++row, mark += kStripColumns) {
            if (*mark == 0) {
                run = 0;
                current_[row] = 0;
                continue;
            }
            const int left = static_cast<int16_t>(previous_[row]);
            if (left <= 0) {
                if (run >= 1) {
                    ++spots_[run].Count;
                } else {
                    run = free_.Take();
                    if (run == 0) {
                        return false;
                    }
                    Start(run, xc, row);
                }
            } else {
                if (run > 0 && run != left) {
                    Merge(run, left, row, xc);
                }
                run = left;
                ++spots_[run].Count;
            }
            current_[row] = static_cast<uint16_t>(run);
            SweepSpot& spot = spots_[run];
            spot.SeenIn = xc;
            spot.RowMin = Min(spot.RowMin, row);
            spot.RowMax = Max(spot.RowMax, row);
        }
        return true;
    }

    void Start(int k, int32_t xc, int32_t row) {
        SweepSpot& spot = spots_[k];
        spot.InUse = true;
        spot.First = xc;
        spot.Count = 1;
        spot.RowMin = spot.RowMax = row;
        if (!spot.Listed) {
            spot.Listed = true;
            open_.push_back(static_cast<int16_t>(k));
        }
    }

    // Spot `from` becomes part of `into` everywhere it has pixels: P, C down to `row`, and
    // the label map from its first column up to the one before P.
    void Merge(int from, int into, int32_t row, int32_t xc) {
        SweepSpot& source = spots_[from];
        SweepSpot& target = spots_[into];
        const auto fromLabel = static_cast<uint16_t>(from);
        const auto intoLabel = static_cast<uint16_t>(into);
        for (int32_t r = source.RowMin; r <= source.RowMax; ++r) {
            if (previous_[r] == fromLabel) {
                previous_[r] = intoLabel;
            }
        }
        for (int32_t r = source.RowMin; r <= Min(source.RowMax, row); ++r) {
            if (current_[r] == fromLabel) {
                current_[r] = intoLabel;
            }
        }
        if (source.First < xc - 1) {
            Replace(fromLabel, intoLabel, source.First, xc - 2, source.RowMin, source.RowMax);
        }
        target.Count += source.Count;
        target.First = Min(target.First, source.First);
        target.RowMin = Min(target.RowMin, source.RowMin);
        target.RowMax = Max(target.RowMax, source.RowMax);
        source.InUse = false;
        free_.Release(from);
    }

    // Spots without a pixel in column xc are finished: too small ones are removed, the
    // others closed.
    void CloseFinished(int32_t xc) {
        std::size_t kept = 0;
        for (const int16_t k : open_) {
            SweepSpot& spot = spots_[k];
            if (spot.InUse && spot.SeenIn == xc) {
                open_[kept++] = k;
                continue;
            }
            if (spot.InUse) {
                if (areaParam_ >= spot.Count) {
                    Remove(k, xc - 2);
                } else {
                    spot.First = 0;
                }
            }
            spot.Listed = false;
        }
        open_.resize(kept);
    }

    // Frees number k and marks its pixels in P and in the label map, from its first
    // column up to `lastColumn`, as removed.
    void Remove(int k, int32_t lastColumn) {
        SweepSpot& spot = spots_[k];
        const auto label = static_cast<uint16_t>(k);
        for (int32_t r = spot.RowMin; r <= spot.RowMax; ++r) {
            if (previous_[r] == label) {
                previous_[r] = RemovedSpotLabel;
            }
        }
        if (spot.First <= lastColumn) {
            Replace(label, RemovedSpotLabel, spot.First, lastColumn, spot.RowMin, spot.RowMax);
        }
        spot.InUse = false;
        free_.Release(k);
    }

    // Rewrites `from` as `to` in the finished columns firstColumn..lastColumn, whether they
    // are in the label map already or still waiting.
    void Replace(uint16_t from, uint16_t to, int32_t firstColumn, int32_t lastColumn,
                 int32_t rowMin, int32_t rowMax) {
        const int32_t lastInMap =
            pendingCount_ > 0 ? Min(lastColumn, pendingFirst_ - 1) : lastColumn;
        for (int32_t r = rowMin; r <= rowMax && firstColumn <= lastInMap; ++r) {
            uint16_t* label = LabelAt(firstColumn, r);
            for (int32_t i = 0; i <= lastInMap - firstColumn; ++i) {
                if (label[i] == from) {
                    label[i] = to;
                }
            }
        }
        if (pendingCount_ == 0) {
            return;
        }
        for (int32_t x = Max(firstColumn, pendingFirst_); x <= lastColumn; ++x) {
            uint16_t* label =
                &pending_[static_cast<std::size_t>(x - pendingFirst_) * pendingStride_];
            for (int32_t r = rowMin; r <= rowMax; ++r) {
                if (label[r] == from) {
                    label[r] = to;
                }
            }
        }
    }

    // Column x is finished; it follows the columns waiting for the label map.
    void WriteColumn(int32_t x, const std::vector<uint16_t>& column) {
        if (pendingCount_ == 0) {
            pendingFirst_ = x;
        }
        std::copy(column.begin(), column.end(),
                  &pending_[static_cast<std::size_t>(pendingCount_) * pendingStride_]);
        if (++pendingCount_ == kPendingColumns) {
            FlushColumns();
        }
    }

    void FlushColumns() {
        for (int32_t r = 0; r < rows_; ++r) {
            uint16_t* label = LabelAt(pendingFirst_, r);
            for (int32_t i = 0; i < pendingCount_; ++i) {
                label[i] = pending_[static_cast<std::size_t>(i) * pendingStride_ + r];
            }
        }
        pendingCount_ = 0;
    }

    void ClearColumns(int32_t firstColumn, int32_t lastColumn) {
        for (int32_t r = 0; r < rows_; ++r) {
            std::fill_n(LabelAt(firstColumn, r), lastColumn - firstColumn + 1, uint16_t{0});
        }
    }

    const TByteArray& work_;
    TWordArray& labels_;
    PixelBox region_;
    int32_t firstRow_;
    int32_t rows_;
    int32_t lastCentre_;
    int16_t threshold_;
    int16_t separation_;
    int32_t areaParam_;
    Progress& gauge_;
    CandidateStrip strip_;
    std::vector<uint16_t> previous_;  // P
    std::vector<uint16_t> current_;   // C
    // Finished columns pendingFirst_ .. pendingFirst_ + pendingCount_ - 1, column-major.
    std::size_t pendingStride_;
    std::vector<uint16_t> pending_;
    int32_t pendingFirst_ = 0;
    int32_t pendingCount_ = 0;
    FreeNumbers free_;
    std::array<SweepSpot, MaxSpots + 1> spots_{};
    std::vector<int16_t> open_;  // numbers that may be open; checked when columns end
};

// The darkest grey of the source image at least 5 pixels inside the region, + 10.
int16_t BackgroundThreshold(const TByteArray& imageData, const PixelBox& region) {
    int32_t darkest = 255;
    for (int32_t y = region.Top1() + 5; y <= region.Bottom1() - 5; ++y) {
        const uint8_t* grey = &imageData.Pixel(region.Left1() + 5, y);
        for (int32_t i = 0; i <= region.Right1() - region.Left1() - 10; ++i) {
            darkest = Min(darkest, grey[i]);
        }
    }
    return static_cast<int16_t>(darkest + 10);
}

}  // namespace

DetectionResult Segment(const TByteArray& work, const TByteArray& imageData, TWordArray& labels,
                        Progress& gauge, const TGeometry& geometry, TQuantParams& quantParams,
                        TSpotTable& spots) {
    gauge.SetGauge(0);
    if (imageData.Width > MaxDetectionSide || imageData.Height > MaxDetectionSide) {
        gauge.HideGauge();
        return DetectionResult::ImageTooLarge;
    }
    const int32_t usableWidth = Min(work.Width, Min(imageData.Width, labels.Width));
    const int32_t usableHeight = Min(work.Height, Min(imageData.Height, labels.Height));
    const PixelBox region =
        VisitedPixels(geometry, RegionRounding::Trunc, usableWidth, usableHeight);
    if (region.Width() < MinSegmentSide || region.Height() < MinSegmentSide) {
        gauge.HideGauge();
        return DetectionResult::RegionTooSmall;
    }

    ClearSpotRows(spots, 1, KeptEntries::MwOnly);

    // The sweep keeps state for every spot number, some 45 KiB: heap, not stack.
    auto sweep =
        std::make_unique<ColumnSweep>(work, labels, region, BackgroundThreshold(imageData, region),
                                      quantParams[SeparationParam], quantParams[AreaParam], gauge);
    if (!sweep->Run()) {
        gauge.HideGauge();
        return DetectionResult::SpotNumbersExhausted;
    }
    sweep.reset();

    GrowAndSeparate(labels, geometry);
    gauge.SetGauge(95);
    SpotStatistics(imageData, labels, quantParams, spots, geometry);
    gauge.SetGauge(100);
    gauge.HideGauge();
    return DetectionResult::Completed;
}

}  // namespace gelmira
