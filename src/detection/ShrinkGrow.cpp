#include "detection/ShrinkGrow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/Rounding.h"
#include "core/SpotTable.h"

namespace gelmira {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Fits are accepted at this error, and only fits up to the looser one are improved.
constexpr double AcceptedError = 0.1;
constexpr double ImprovedError = 0.2;

// No half-width of a fit exceeds this, so no two centres further apart than this in
// rows can be duplicates.
constexpr int32_t LargestHalfWidth = 50;

bool InParameterRange(int32_t a, int32_t sy, int32_t sx) {
    return sx >= 2 && sx <= LargestHalfWidth && sy >= 2 && sy <= LargestHalfWidth && a >= 1 &&
           a <= 300;
}

// The normalisation every fit error shares: mean over the window, relative to the squared
// amplitude, with a penalty for elongated fits. Every step rounds upwards or keeps its
// order, so a larger sum never gives a smaller error; the fits rely on that when they
// give up early.
double Normalised(double sum, int32_t a, int32_t sy, int32_t sx) {
    return sum / static_cast<double>((2 * sx + 1) * (2 * sy + 1)) / static_cast<double>(a * a) *
           (static_cast<double>(std::max(sx, sy)) / static_cast<double>(std::min(sx, sy)) + 1.0);
}

// The 2-D model error, given up as +infinity once the error of the part summed so far
// reaches `stop`: the terms are squares, so the whole sum could only give an error as
// large. A caller that accepts only errors below `stop` thus decides exactly as with the
// whole sum. The sum runs dx outer, dy inner, in double precision.
double ModelError(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy, int32_t sx,
                  double stop) {
    if (!InParameterRange(a, sy, sx) || !v.V.Contains(x, y) || !v.V.Contains(x - sx, y - sy) ||
        !v.V.Contains(x + sx, y + sy)) {
        return Infinity;
    }
    const std::array<double, SpotModelEntries>& table = SpotModelTable();
    // The model is indexed by a fixed-point r^2: 1000 r^2 = (dx^2 * cx + dy^2 * cy) / 256.
    const int32_t cx = 256000 / (sx * sx);
    const int32_t cy = 256000 / (sy * sy);
    const double amplitude = a;
    double sum = 0.0;
    for (int32_t dx = -sx; dx <= sx; ++dx) {
        const uint8_t* column = v.V.Column(x + dx) + (y - sy);
        const int32_t fromX = dx * dx * cx;
        for (int32_t dy = -sy; dy <= sy; ++dy) {
            const double difference =
                amplitude * table[static_cast<std::size_t>((fromX + dy * dy * cy) >> 8)] -
                column[dy + sy];
            sum += difference * difference;
        }
        if (Normalised(sum, a, sy, sx) >= stop) {
            return Infinity;
        }
    }
    return Normalised(sum, a, sy, sx);
}

// The error of a ridge along x (alongY: the profile runs down the columns) or along y,
// given up at `stop` as ModelError is.
double RidgeError(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy, int32_t sx,
                  bool alongY, double stop) {
    if (!InParameterRange(a, sy, sx) || !v.V.Contains(x, y)) {
        return Infinity;
    }
    // The profile's direction must lie inside the image; the other one is clamped.
    if (alongY ? !v.V.Contains(x, y - sy) || !v.V.Contains(x, y + sy)
               : !v.V.Contains(x - sx, y) || !v.V.Contains(x + sx, y)) {
        return Infinity;
    }
    const int32_t width = v.Width();
    const int32_t height = v.Height();
    // The profile depends on one offset only; computed once per offset it has the same
    // values as computed per pixel.
    const int32_t across = alongY ? sy : sx;
    std::array<double, 2 * LargestHalfWidth + 1> profile{};
    for (int32_t d = -across; d <= across; ++d) {
        const double q = static_cast<double>(d) / static_cast<double>(across);
        profile[static_cast<std::size_t>(d + across)] = a * std::exp(-(q * q) / 2.0);
    }
    double sum = 0.0;
    for (int32_t dx = -sx; dx <= sx; ++dx) {
        const uint8_t* column = v.V.Column(std::clamp(x + dx, 0, width - 1));
        for (int32_t dy = -sy; dy <= sy; ++dy) {
            const double model = alongY ? profile[static_cast<std::size_t>(dy + sy)]
                                        : profile[static_cast<std::size_t>(dx + sx)];
            const int32_t row = alongY ? y + dy : std::clamp(y + dy, 0, height - 1);
            const double difference = model - column[row];
            sum += difference * difference;
        }
        if (Normalised(sum, a, sy, sx) >= stop) {
            return Infinity;
        }
    }
    return Normalised(sum, a, sy, sx);
}

// FitSpot with every trial fit given up as soon as it cannot be taken. A fit that FitSpot
// accepts with an error of at most 0.2 gets the same amplitude, half-widths and error; any
// other fit ends with an error above 0.2 (perhaps +infinity).
double QuickFitSpot(const InvertedImage& v, int32_t x, int32_t y, int32_t& a, int32_t& sy,
                    int32_t& sx) {
    const int32_t width = v.Width();
    const int32_t height = v.Height();
    a = v(x, y);
    sx = std::max(StartRadius(v, x, y, a), 2);
    sy = sx;
    double err = ModelError(v, x, y, a, sy, sx, std::nextafter(ImprovedError, Infinity));
    if (!(err <= ImprovedError)) {
        return err;
    }
    while (x + (sx + 1) < width - 1 && x - (sx + 1) >= 1) {
        const double wider = ModelError(v, x, y, a, sy, sx + 1, err);
        if (!(wider < err)) {
            break;
        }
        ++sx;
        err = wider;
    }
    while (y + (sy + 1) < height - 1 && y - (sy + 1) >= 1) {
        const double wider = ModelError(v, x, y, a, sy + 1, sx, err);
        if (!(wider < err)) {
            break;
        }
        ++sy;
        err = wider;
    }
    for (;;) {
        const double higher = ModelError(v, x, y, a + 1, sy, sx, err);
        if (!(higher < err)) {
            break;
        }
        ++a;
        err = higher;
    }
    return err;
}

// A ridge's error with the amplitude lowered from `a` one unit at a time while it falls.
double LoweredRidgeError(const InvertedImage& v, const SpotRecord& record, int32_t sy, int32_t sx,
                         bool alongY) {
    int32_t a = record.A;
    double err = RidgeError(v, record.X, record.Y, a, sy, sx, alongY, Infinity);
    for (;;) {
        const double lower = RidgeError(v, record.X, record.Y, a - 1, sy, sx, alongY, err);
        if (!(lower < err)) {
            return err;
        }
        --a;
        err = lower;
    }
}

// The distance of (x, y) from the record's centre in its ellipse's half-axes sx + 1 and
// sy + 1: 1 on the rim.
double EllipseDistance(const SpotRecord& record, int32_t x, int32_t y) {
    const double u = static_cast<double>(x - record.X) / static_cast<double>(record.SX + 1);
    const double w = static_cast<double>(y - record.Y) / static_cast<double>(record.SY + 1);
    return std::sqrt(u * u + w * w);
}

int OwnNeighbours(const SpotSurface& r, int32_t x, int32_t y, uint16_t own) {
    int count = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && r(x + dx, y + dy) == own) {
                ++count;
            }
        }
    }
    return count;
}

int RowGauge(int32_t y, int32_t height) {
    return height > 1 ? Round(static_cast<double>(y) / (height - 1) * 100) : 100;
}

std::vector<SpotRecord> FitRow(const InvertedImage& v, const ColumnSurface<uint8_t>& radii,
                               int32_t y) {
    std::vector<SpotRecord> row;
    for (int32_t x = 0; x < v.Width(); ++x) {
        if (radii(x, y) == 0) {
            continue;
        }
        SpotRecord record{x, y, 0, 0, 0, 0.0};
        record.Err = QuickFitSpot(v, x, y, record.A, record.SY, record.SX);
        if (record.Err <= AcceptedError) {
            row.push_back(record);
        }
    }
    return row;
}

// Worker threads that are told to stop and are joined when the object goes, also when the
// caller leaves by an exception.
class Workers {
public:
    explicit Workers(std::atomic<bool>& stop) : stop_(stop) {}
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers() {
        stop_ = true;
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    // Starts up to `count` threads; the system may refuse some. The result is how many run.
    template <typename Work>
    std::size_t Start(unsigned count, const Work& work) {
        try {
            while (threads_.size() < count) {
                threads_.emplace_back(work);
            }
        } catch (const std::system_error&) {
        }
        return threads_.size();
    }

private:
    std::atomic<bool>& stop_;
    std::vector<std::thread> threads_;
};

}  // namespace

const std::array<double, SpotModelEntries>& SpotModelTable() {
    static const std::array<double, SpotModelEntries> table = [] {
        std::array<double, SpotModelEntries> entries{};
        for (int k = 0; k < SpotModelEntries; ++k) {
            const double r2 = static_cast<double>(k) / 1000.0;
            entries[static_cast<std::size_t>(k)] = std::exp(-0.5 * (r2 * r2));
        }
        return entries;
    }();
    return table;
}

InvertedImage::InvertedImage(const TByteArray& image) : V(image.Width, image.Height) {
    for (int32_t y = 0; y < image.Height; ++y) {
        // Rows are stored bottom-up; y counts from the top.
        const uint8_t* row = image.At(std::ptrdiff_t{image.Height - 1 - y} * image.Stride);
        for (int32_t x = 0; x < image.Width; ++x) {
            const int32_t value = 255 - row[x];
            V(x, y) = static_cast<uint8_t>(value);
            VMin = std::min(VMin, value);
            VMax = std::max(VMax, value);
        }
    }
}

double FitError2D(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy, int32_t sx) {
    return ModelError(v, x, y, a, sy, sx, Infinity);
}

double FitErrorAlongY(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy,
                      int32_t sx) {
    return RidgeError(v, x, y, a, sy, sx, true, Infinity);
}

double FitErrorAlongX(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy,
                      int32_t sx) {
    return RidgeError(v, x, y, a, sy, sx, false, Infinity);
}

int32_t StartRadius(const InvertedImage& v, int32_t x, int32_t y, int32_t a) {
    if (!v.V.Contains(x, y)) {
        return 0;
    }
    const int32_t threshold = Round(a * 0.6);
    const int32_t width = v.Width();
    const int32_t height = v.Height();
    // The first step that leaves the pixels above the threshold at least one pixel inside
    // the image, or 51.
    const auto steps = [&](int32_t stepX, int32_t stepY) {
        int32_t d = 1;
        while (d < 51) {
            const int32_t px = x + d * stepX;
            const int32_t py = y + d * stepY;
            if (px < 1 || px >= width - 1 || py < 1 || py >= height - 1 || v(px, py) <= threshold) {
                break;
            }
            ++d;
        }
        return d;
    };
    int32_t r = INT32_MAX;
    for (const auto& [stepX, stepY] : {std::pair{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
        r = std::min(r, Round(steps(stepX, stepY) * 1.414));
    }
    for (const auto& [stepX, stepY] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
        r = std::min(r, steps(stepX, stepY));
    }
    return r < a ? r : 0;
}

double FitSpot(const InvertedImage& v, int32_t x, int32_t y, int32_t& a, int32_t& sy, int32_t& sx) {
    const int32_t width = v.Width();
    const int32_t height = v.Height();
    a = v.V.Contains(x, y) ? v(x, y) : 0;
    sx = std::max(StartRadius(v, x, y, a), 2);
    sy = sx;
    double err = FitError2D(v, x, y, a, sy, sx);
    if (err <= ImprovedError) {
        // The widened window stays inside columns 1..W-2 and rows 1..H-2.
        while (x + (sx + 1) < width - 1 && x - (sx + 1) >= 1) {
            const double wider = FitError2D(v, x, y, a, sy, sx + 1);
            if (!(wider < err)) {
                break;
            }
            ++sx;
            err = wider;
        }
        while (y + (sy + 1) < height - 1 && y - (sy + 1) >= 1) {
            const double wider = FitError2D(v, x, y, a, sy + 1, sx);
            if (!(wider < err)) {
                break;
            }
            ++sy;
            err = wider;
        }
        for (;;) {
            const double higher = FitError2D(v, x, y, a + 1, sy, sx);
            if (!(higher < err)) {
                break;
            }
            ++a;
            err = higher;
        }
    }
    return err;
}

bool IsStreak(const InvertedImage& v, const SpotRecord& record) {
    const double alongY = LoweredRidgeError(v, record, record.SY, record.SX + 1, true);
    const double alongX = LoweredRidgeError(v, record, record.SY + 1, record.SX, false);
    return (std::min(record.SX, record.SY) * 0.2 + 0.5) * std::min(alongY, alongX) < record.Err;
}

void DrawSpot(const InvertedImage& v, SpotSurface& r, int32_t k,
              const std::vector<SpotRecord>& list) {
    if (k < 1 || static_cast<std::size_t>(k) > list.size() || k > UINT16_MAX) {
        return;
    }
    const SpotRecord& spot = list[static_cast<std::size_t>(k - 1)];
    const uint16_t own = static_cast<uint16_t>(k);
    const int32_t left = std::max(0, spot.X - spot.SX - 6);
    const int32_t right = std::min(r.Width() - 1, spot.X + spot.SX + 6);
    const int32_t top = std::max(0, spot.Y - spot.SY - 6);
    const int32_t bottom = std::min(r.Height() - 1, spot.Y + spot.SY + 6);

    // The ellipse. A pixel another spot holds stays with it unless it lies nearer to this
    // spot's centre, each distance in its own spot's half-axes; ties keep the earlier spot.
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const double d = EllipseDistance(spot, x, y);
            if (!(d <= 1.0)) {
                continue;
            }
            const uint16_t held = r(x, y);
            if (held != 0 && held != own && held <= list.size() &&
                d >= EllipseDistance(list[held - 1u], x, y)) {
                continue;
            }
            r(x, y) = own;
        }
    }

    // The rest works on the box less its outer ring, so every neighbour lies in the box.
    const int32_t x0 = left + 1;
    const int32_t x1 = right - 1;
    const int32_t y0 = top + 1;
    const int32_t y1 = bottom - 1;
    if (x0 > x1 || y0 > y1) {
        return;
    }

    // Shrink: the rim gives up pixels lighter than half the amplitude. Which pixel goes
    // first does not matter: losing a neighbour never saves a pixel.
    const double half = spot.A * 0.5;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                if (r(x, y) == own && v(x, y) <= half && OwnNeighbours(r, x, y, own) < 8) {
                    r(x, y) = 0;
                    changed = true;
                }
            }
        }
    }

    // Smooth in place, rows from the top and each row from the left: every change lowers
    // the number of neighbour pairs on the spot's border, so the passes come to an end.
    const bool broad = std::min(spot.SX, spot.SY) > 2;
    changed = true;
    while (changed) {
        changed = false;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                const int owned = OwnNeighbours(r, x, y, own);
                const int others = 8 - owned;
                if (r(x, y) == own) {
                    if (others >= 7 || (others >= 5 && broad)) {
                        r(x, y) = 0;
                        changed = true;
                    }
                } else if (owned >= 5) {
                    r(x, y) = own;
                    changed = true;
                }
            }
        }
    }

    // Separate: another spot's pixel beside or above or below this spot goes.
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const uint16_t held = r(x, y);
            if (held != 0 && held != own &&
                (r(x + 1, y) == own || r(x, y + 1) == own || r(x - 1, y) == own ||
                 r(x, y - 1) == own)) {
                r(x, y) = 0;
            }
        }
    }
}

ColumnSurface<uint8_t> StartRadii(const InvertedImage& v) {
    const int32_t width = v.Width();
    const int32_t height = v.Height();
    ColumnSurface<uint8_t> radii(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t value = v(x, y);
            int32_t r = 0;
            if (value > v.VMin + 20) {
                if (value > v.VMax / 2 && x >= 2 && x < width - 2 && y >= 2 && y < height - 2) {
                    r = 2;
                } else {
                    r = StartRadius(v, x, y, value);
                }
            }
            radii(x, y) = static_cast<uint8_t>(r < 2 ? 0 : r);
        }
    }
    return radii;
}

std::vector<SpotRecord> FitCandidates(const InvertedImage& v, const ColumnSurface<uint8_t>& radii,
                                      Progress& progress, const ShrinkGrowOptions& options) {
    const int32_t height = v.Height();
    const auto reportRow = [&](int32_t y) {
        progress.SetGauge(RowGauge(y, height));
        if (options.ProcessMessages) {
            options.ProcessMessages();
        }
    };
    unsigned threads = options.Threads != 0 ? options.Threads : std::thread::hardware_concurrency();
    threads = std::min<unsigned>(std::max(threads, 1u), static_cast<unsigned>(std::max(height, 1)));

    std::vector<SpotRecord> records;
    if (threads > 1) {
        // Every candidate is fitted on its own, so the rows can be fitted anywhere; they are
        // collected in order and the gauge follows the rows collected.
        std::vector<std::vector<SpotRecord>> rows(static_cast<std::size_t>(height));
        std::vector<char> done(static_cast<std::size_t>(height), 0);
        std::mutex guard;
        std::condition_variable rowDone;
        std::exception_ptr failure;
        std::atomic<int32_t> nextRow{0};
        std::atomic<bool> stop{false};
        const auto work = [&] {
            for (int32_t y = nextRow++; y < height && !stop; y = nextRow++) {
                std::vector<SpotRecord> row;
                try {
                    row = FitRow(v, radii, y);
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(guard);
                    if (!failure) {
                        failure = std::current_exception();
                    }
                    stop = true;
                    rowDone.notify_all();
                    return;
                }
                {
                    const std::lock_guard<std::mutex> lock(guard);
                    rows[static_cast<std::size_t>(y)] = std::move(row);
                    done[static_cast<std::size_t>(y)] = 1;
                }
                rowDone.notify_all();
            }
        };
        Workers workers(stop);
        if (workers.Start(threads, work) > 0) {
            for (int32_t y = 0; y < height; ++y) {
                reportRow(y);
                std::unique_lock<std::mutex> lock(guard);
                while (!done[static_cast<std::size_t>(y)] && !failure) {
                    if (rowDone.wait_for(lock, std::chrono::milliseconds(20)) ==
                        std::cv_status::timeout) {
                        lock.unlock();
                        if (options.ProcessMessages) {
                            options.ProcessMessages();
                        }
                        lock.lock();
                    }
                }
                if (failure) {
                    std::rethrow_exception(failure);
                }
                std::vector<SpotRecord>& row = rows[static_cast<std::size_t>(y)];
                records.insert(records.end(), row.begin(), row.end());
                std::vector<SpotRecord>().swap(row);
            }
            return records;
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        reportRow(y);
        const std::vector<SpotRecord> row = FitRow(v, radii, y);
        records.insert(records.end(), row.begin(), row.end());
    }
    return records;
}

std::vector<SpotRecord> RemoveDuplicates(const std::vector<SpotRecord>& records,
                                         Progress& progress) {
    const std::size_t count = records.size();
    std::vector<char> present(count, 1);
    // In the order phase 1 gives them, centres never lie above the one before; then the
    // search for duplicates of a record can end where the rows lie too far below it.
    const bool rowsInOrder = std::is_sorted(
        records.begin(), records.end(),
        [](const SpotRecord& first, const SpotRecord& second) { return first.Y < second.Y; });
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (count > 2) {
            progress.SetGauge(Round(static_cast<double>(i) / static_cast<double>(count - 2) * 100));
        }
        if (!present[i]) {
            continue;
        }
        const SpotRecord& first = records[i];
        for (std::size_t j = i + 1; j < count; ++j) {
            const SpotRecord& second = records[j];
            if (rowsInOrder && second.Y - first.Y > LargestHalfWidth) {
                break;
            }
            if (!present[j] || std::abs(second.X - first.X) > LargestHalfWidth) {
                continue;
            }
            const double dx = first.X - second.X;
            const double dy = first.Y - second.Y;
            const double di =
                std::sqrt((dx / first.SX) * (dx / first.SX) + (dy / first.SY) * (dy / first.SY));
            const double dj = std::sqrt((dx / second.SX) * (dx / second.SX) +
                                        (dy / second.SY) * (dy / second.SY));
            if (std::min(di, dj) <= 1.0) {
                if (first.Err >= second.Err) {
                    present[i] = 0;
                    break;
                }
                present[j] = 0;
            }
        }
    }
    std::vector<SpotRecord> kept;
    for (std::size_t i = 0; i < count; ++i) {
        if (present[i]) {
            kept.push_back(records[i]);
        }
    }
    return kept;
}

std::vector<SpotRecord> DropStreaks(const InvertedImage& v,
                                    const std::vector<SpotRecord>& records) {
    std::vector<SpotRecord> kept;
    for (const SpotRecord& record : records) {
        if (!IsStreak(v, record)) {
            kept.push_back(record);
        }
    }
    return kept;
}

SpotSurface DrawSpots(const InvertedImage& v, const std::vector<SpotRecord>& records) {
    SpotSurface r(v.Width(), v.Height());
    for (std::size_t k = 1; k <= records.size(); ++k) {
        DrawSpot(v, r, static_cast<int32_t>(k), records);
    }
    return r;
}

ShrinkGrowResult ShrinkGrowLabels(const TByteArray& image, Progress& progress,
                                  const ShrinkGrowOptions& options) {
    progress.SetStatus(Message::Text("Hintergrund..."));
    const InvertedImage v(image);
    const ColumnSurface<uint8_t> radii = StartRadii(v);

    progress.SetStatus(Message::Text("Phase 1"));
    std::vector<SpotRecord> records = FitCandidates(v, radii, progress, options);

    progress.SetStatus(Message::Text("Phase 2"));
    records = RemoveDuplicates(records, progress);
    records = DropStreaks(v, records);

    ShrinkGrowResult result;
    result.Accepted = static_cast<int32_t>(records.size());
    // The spot table has MaxSpots numbers: the spots beyond, the last ones from the top,
    // are not drawn at all, so they take no pixels from the others.
    if (records.size() > static_cast<std::size_t>(MaxSpots)) {
        records.resize(static_cast<std::size_t>(MaxSpots));
    }
    result.Spots = static_cast<int32_t>(records.size());
    const SpotSurface r = DrawSpots(v, records);

    result.Labels.Init(image.Width, image.Height);
    for (int32_t x = 0; x < image.Width; ++x) {
        for (int32_t y = 0; y < image.Height; ++y) {
            result.Labels.Item0(x, y) = r(x, y);
        }
    }
    return result;
}

}  // namespace gelmira
