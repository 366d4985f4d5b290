#pragma once

// Shrink and grow: a spot detection that fits a flat-topped spot model instead of using
// thresholds. The model A * exp(-r^4 / 2), r^2 = (dx / sx)^2 + (dy / sy)^2, is fitted at
// candidate pixels of the inverted image; good fits are kept, duplicates and streak-like
// fits dropped, and every remaining spot is drawn into a new label map: an ellipse from
// the model, shrunk where the image is lighter than half the spot's amplitude, smoothed and
// separated from its neighbours.
//
// Coordinates here are 0-based, x = 0..W-1 from the left and y = 0..H-1 from the top, and
// every surface is addressed as (x, y). The results are the same on every machine and with
// any number of threads: the sums run in double precision in one fixed order (dx outer,
// dy inner) and rounding is Round (ties to even) as everywhere in the program.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Arrays.h"
#include "core/Interaction.h"

namespace gelmira {

// A surface of the image's size stored column by column (y fastest): the fits sum down
// the columns of their window.
template <typename T>
class ColumnSurface {
public:
    ColumnSurface() = default;
    ColumnSurface(int32_t width, int32_t height)
        : width_(width),
          height_(height),
          values_(static_cast<std::size_t>(width > 0 && height > 0 ? width : 0) *
                      static_cast<std::size_t>(height > 0 ? height : 0),
                  T{}) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && x < width_ && y >= 0 && y < height_;
    }
    T& operator()(int32_t x, int32_t y) { return values_[Index(x, y)]; }
    const T& operator()(int32_t x, int32_t y) const { return values_[Index(x, y)]; }
    // Column x, from y = 0 downwards.
    const T* Column(int32_t x) const { return values_.data() + Index(x, 0); }

private:
    std::size_t Index(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
               static_cast<std::size_t>(y);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<T> values_;
};

// V = 255 - grey: spots are high here. Also its smallest and largest value.
struct InvertedImage {
    explicit InvertedImage(const TByteArray& image);

    int32_t Width() const { return V.Width(); }
    int32_t Height() const { return V.Height(); }
    int32_t operator()(int32_t x, int32_t y) const { return V(x, y); }

    ColumnSurface<uint8_t> V;
    int32_t VMin = 255;
    int32_t VMax = 0;
};

// One accepted fit: the centre pixel, the integer half-widths (2..50), the amplitude
// (1..300) and the fit error.
struct SpotRecord {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t SX = 0;
    int32_t SY = 0;
    int32_t A = 0;
    double Err = 0.0;

    bool operator==(const SpotRecord&) const = default;
};

// exp(-0.5 * (k / 1000)^2) for k = 0..2000: indexed by 1000 r^2, it gives exp(-r^4 / 2)
// for r^2 in 0..2. Built at the first use and then only read.
inline constexpr int SpotModelEntries = 2001;
const std::array<double, SpotModelEntries>& SpotModelTable();

// The error of the model with amplitude `a` and half-widths `sx`, `sy` centred on (x, y):
// the mean squared difference over the window x - sx..x + sx, y - sy..y + sy, divided by
// a^2 and multiplied by max(sx, sy) / min(sx, sy) + 1, so that elongated fits pay for it.
// +infinity when sx or sy is outside 2..50, `a` outside 1..300, (x, y) outside the image,
// or the window reaches beyond the image.
double FitError2D(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy, int32_t sx);
// The same with a ridge running along x: the one-dimensional model a * exp(-(dy/sy)^2 / 2),
// the window's columns clamped to the image (its rows must lie inside).
double FitErrorAlongY(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy,
                      int32_t sx);
// The mirror: a ridge running along y, model a * exp(-(dx/sx)^2 / 2), the window's rows
// clamped to the image (its columns must lie inside).
double FitErrorAlongX(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy,
                      int32_t sx);

// How far the pixels around (x, y) stay above 0.6 a: the smallest of the step counts in
// the four diagonal directions (times 1.414, rounded) and the four axis directions, each
// at most 51 and counting only pixels at least one pixel inside the image; 0 when that is
// not below `a`.
int32_t StartRadius(const InvertedImage& v, int32_t x, int32_t y, int32_t a);

// Fits the model at (x, y): amplitude V(x, y), half-widths from StartRadius (at least 2).
// A fit with an error of at most 0.2 is then improved greedily, one unit at a time while
// the error falls: first sx (as long as the window stays inside columns 1..W-2), then sy
// (rows 1..H-2), then the amplitude upwards. Returns the last accepted error.
double FitSpot(const InvertedImage& v, int32_t x, int32_t y, int32_t& a, int32_t& sy, int32_t& sx);

// Whether a one-dimensional ridge along x or along y, with the amplitude lowered while that
// helps, explains the record's pixels clearly better than the spot model.
bool IsStreak(const InvertedImage& v, const SpotRecord& record);

// Spot numbers per pixel while the spots are drawn; 0 is background.
using SpotSurface = ColumnSurface<uint16_t>;

// Draws spot k (record list[k - 1]) into `r`, inside the record's box widened by 6 pixels
// on each side and cut at the image: the ellipse with half-axes sx + 1 and sy + 1 (a pixel
// held by an earlier spot j stays j's when it is no nearer to k's centre than to j's, each
// distance measured in its own spot's half-axes), then shrinking, smoothing and separating
// over the box less its outer ring.
void DrawSpot(const InvertedImage& v, SpotSurface& r, int32_t k,
              const std::vector<SpotRecord>& list);

// How the caller's thread takes part in phase 1, the fitting of every candidate.
struct ShrinkGrowOptions {
    // Threads that fit candidates; 0 means one per processor. With 1 everything runs on the
    // caller's thread; with more, workers fit and the caller's thread only reports.
    unsigned Threads = 0;
    // Called on the caller's thread once per image row and, while it waits for the
    // workers, about every 20 ms: the window lets the application handle its pending
    // events here, so that it repaints and stays responsive.
    std::function<void()> ProcessMessages;
};

// The start radius of every pixel of V more than 20 above the smallest V: 2 for a pixel
// above half the largest V that lies at least 2 pixels inside the image, StartRadius
// otherwise; radii below 2, and every other pixel, 0 (no candidate).
ColumnSurface<uint8_t> StartRadii(const InvertedImage& v);

// Phase 1: FitSpot at every candidate (a radius above 0), rows from the top and each row
// from the left; fits with an error of at most 0.1 are kept, in that order. The gauge
// runs from 0 to 100 over the rows.
std::vector<SpotRecord> FitCandidates(const InvertedImage& v, const ColumnSurface<uint8_t>& radii,
                                      Progress& progress, const ShrinkGrowOptions& options);

// Phase 2: of two records whose centres lie within one normalised distance of each other
// (in either record's half-widths), the one with the larger error goes, the earlier one
// on equal errors. The gauge runs over the records.
std::vector<SpotRecord> RemoveDuplicates(const std::vector<SpotRecord>& records,
                                         Progress& progress);

// The records that are no streaks, in order.
std::vector<SpotRecord> DropStreaks(const InvertedImage& v, const std::vector<SpotRecord>& records);

// Clears a surface of V's size and draws the records as spots 1..count in order.
SpotSurface DrawSpots(const InvertedImage& v, const std::vector<SpotRecord>& records);

struct ShrinkGrowResult {
    TWordArray Labels;     // the new label map, of the image's size
    int32_t Spots = 0;     // spot numbers used, 1..Spots (at most MaxSpots)
    int32_t Accepted = 0;  // spots accepted before the limit of MaxSpots
};

// Steps 1 to 7 of the command on the gel `image`: status "Hintergrund...", the inverted
// image and the start radii; status "Phase 1" with the gauge shown, the fits; status
// "Phase 2", duplicates and streaks removed; the first MaxSpots spots in the order of
// their centres (rows from the top, each from the left) drawn. The gauge stays visible
// and the status stays; the document's part follows (labels, table, repaint).
ShrinkGrowResult ShrinkGrowLabels(const TByteArray& image, Progress& progress,
                                  const ShrinkGrowOptions& options = {});

}  // namespace gelmira
