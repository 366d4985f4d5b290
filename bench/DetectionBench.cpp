// The detection stages and the whole quantification (without painting) on a 2000 x 2000
// synthetic gel with about 1500 spots. The counter "extra_KiB" is the largest amount of
// heap memory a run held beyond what existed before it (the working rasters included).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "SyntheticGel.h"
#include "detection/Detection.h"
#include "detection/SegKor.h"
#include "detection/Segment.h"
#include "detection/Smooth.h"
#include "detection/Streak.h"

namespace {

// Heap accounting for this program: every block carries its size in front of it.
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;
constexpr std::size_t kHeader = 16;

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    liveBytes += size;
    peakBytes = peakBytes > liveBytes ? peakBytes : liveBytes;
    return static_cast<char*>(block) + kHeader;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    char* block = static_cast<char*>(pointer) - kHeader;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

namespace gelmira {
namespace {

constexpr int32_t kSize = 2000;
constexpr int kSpots = 1500;

struct Gel {
    TByteArray Image = bench::SyntheticGel(kSize, kSize, kSpots);
    TGeometry Geometry{};
    TByteArray Smoothed;
    TQuantParams Params{};

    Gel() {
        Geometry[PixelArea] = 0.01f;
        Geometry[RegionX1] = kSize - 1;
        Geometry[RegionY1] = kSize - 1;
        Params[SeparationParam] = 12;
        Params[AreaParam] = 12;
        Smoothed.CopyFrom(Image);
        NoProgress progress;
        Smooth(Smoothed, Geometry, progress);
    }
};

Gel& TheGel() {
    static Gel gel;
    return gel;
}

// Measures the heap held at most by `run` beyond what was held before it.
template <typename Run>
void MeasureExtraMemory(benchmark::State& state, Run run) {
    const std::size_t before = liveBytes;
    peakBytes = liveBytes;
    run();
    state.counters["extra_KiB"] = static_cast<double>(peakBytes - before) / 1024.0;
}

void BM_Smooth(benchmark::State& state) {
    Gel& gel = TheGel();
    TByteArray raster;
    raster.CopyFrom(gel.Image);
    NoProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(raster.Data.get(), gel.Image.Data.get(),
                    static_cast<std::size_t>(raster.Size()));
        state.ResumeTiming();
        Smooth(raster, gel.Geometry, progress);
        benchmark::DoNotOptimize(raster.Data.get());
    }
    MeasureExtraMemory(state, [&] { Smooth(raster, gel.Geometry, progress); });
}
BENCHMARK(BM_Smooth)->Unit(benchmark::kMillisecond);

void BM_Streak(benchmark::State& state) {
    Gel& gel = TheGel();
    TByteArray destination;
    destination.CopyFrom(gel.Image);
    NoProgress progress;
    for (auto _ : state) {
        Streak(gel.Smoothed, destination, gel.Geometry, progress);
        benchmark::DoNotOptimize(destination.Data.get());
    }
    MeasureExtraMemory(state, [&] { Streak(gel.Smoothed, destination, gel.Geometry, progress); });
}
BENCHMARK(BM_Streak)->Unit(benchmark::kMillisecond);

// Segment with growth, separation and statistics.
void BM_Segment(benchmark::State& state) {
    Gel& gel = TheGel();
    TWordArray labels;
    labels.Init(kSize, kSize);
    TSpotTable spots;
    TQuantParams params = gel.Params;
    NoProgress progress;
    DetectionResult result = DetectionResult::Completed;
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(labels.Data.get(), 0, static_cast<std::size_t>(labels.Count()) * 2);
        state.ResumeTiming();
        result = Segment(gel.Smoothed, gel.Image, labels, progress, gel.Geometry, params, spots);
    }
    state.counters["completed"] = result == DetectionResult::Completed;
    state.counters["spots"] = params[FoundSpots];
    std::memset(labels.Data.get(), 0, static_cast<std::size_t>(labels.Count()) * 2);
    MeasureExtraMemory(state, [&] {
        Segment(gel.Smoothed, gel.Image, labels, progress, gel.Geometry, params, spots);
    });
}
BENCHMARK(BM_Segment)->Unit(benchmark::kMillisecond);

// The quantification without painting: working rasters, Smooth, optionally Streak,
// Segment, and the recomputation of the table. Argument: streak removal on (1) or off.
void BM_Quantisieren(benchmark::State& state) {
    Gel& gel = TheGel();
    const DetectionSettings settings{12, 12, state.range(0) != 0};
    TWordArray labels;
    labels.Init(kSize, kSize);
    TGeometry geometry = gel.Geometry;
    TQuantParams params{};
    TSpotTable spots;
    NoProgress progress;
    DetectionResult result = DetectionResult::Completed;
    auto quantify = [&] {
        result = DetectSpots(gel.Image, labels, geometry, params, spots, settings, progress);
        Seg_kor(gel.Image, labels, params, progress, spots, geometry);
    };
    for (auto _ : state) {
        quantify();
    }
    state.counters["completed"] = result == DetectionResult::Completed;
    state.counters["spots"] = params[FoundSpots];
    MeasureExtraMemory(state, quantify);
}
BENCHMARK(BM_Quantisieren)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira
