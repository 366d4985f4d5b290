// Shrink and grow on a 2000 x 2000 synthetic gel with about 1500 spots: the whole
// detection (as the command runs it, without the recomputation of the spot table), with
// one fitting thread and with two, and its phases one by one on one thread. Wall-clock
// time, since phase 1 runs on worker threads; run it pinned, e.g. `taskset -c 0` for one
// core.

#include <benchmark/benchmark.h>

#include "SyntheticGel.h"
#include "core/SpotTable.h"
#include "detection/ShrinkGrow.h"

namespace gelmira {
namespace {

constexpr int32_t kSize = 2000;
constexpr int kSpots = 1500;

const TByteArray& TheGel() {
    static const TByteArray gel = bench::SyntheticGel(kSize, kSize, kSpots);
    return gel;
}

void BM_ShrinkGrow(benchmark::State& state) {
    const TByteArray& gel = TheGel();
    NoProgress progress;
    ShrinkGrowOptions options;
    options.Threads = static_cast<unsigned>(state.range(0));
    ShrinkGrowResult result;
    for (auto _ : state) {
        result = ShrinkGrowLabels(gel, progress, options);
        benchmark::DoNotOptimize(result.Labels.Data.get());
    }
    state.counters["spots"] = result.Spots;
    state.counters["accepted"] = result.Accepted;
}
BENCHMARK(BM_ShrinkGrow)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The phases alone, on one thread, with the counts that drive their cost.
struct Phases {
    InvertedImage V{TheGel()};
    ColumnSurface<uint8_t> Radii = StartRadii(V);
    std::vector<SpotRecord> Fitted;
    std::vector<SpotRecord> Distinct;
    std::vector<SpotRecord> Kept;

    Phases() {
        NoProgress progress;
        ShrinkGrowOptions options;
        options.Threads = 1;
        Fitted = FitCandidates(V, Radii, progress, options);
        Distinct = RemoveDuplicates(Fitted, progress);
        Kept = DropStreaks(V, Distinct);
    }
};

Phases& ThePhases() {
    static Phases phases;
    return phases;
}

void BM_StartRadii(benchmark::State& state) {
    const InvertedImage& v = ThePhases().V;
    for (auto _ : state) {
        ColumnSurface<uint8_t> radii = StartRadii(v);
        benchmark::DoNotOptimize(radii.Column(0));
    }
    int64_t candidates = 0;
    const ColumnSurface<uint8_t>& radii = ThePhases().Radii;
    for (int32_t x = 0; x < radii.Width(); ++x) {
        for (int32_t y = 0; y < radii.Height(); ++y) {
            candidates += radii(x, y) > 0;
        }
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_StartRadii)->Unit(benchmark::kMillisecond);

void BM_FitCandidates(benchmark::State& state) {
    Phases& phases = ThePhases();
    NoProgress progress;
    ShrinkGrowOptions options;
    options.Threads = 1;
    for (auto _ : state) {
        std::vector<SpotRecord> fitted = FitCandidates(phases.V, phases.Radii, progress, options);
        benchmark::DoNotOptimize(fitted.data());
    }
    state.counters["accepted_fits"] = static_cast<double>(phases.Fitted.size());
}
BENCHMARK(BM_FitCandidates)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RemoveDuplicates(benchmark::State& state) {
    Phases& phases = ThePhases();
    NoProgress progress;
    for (auto _ : state) {
        std::vector<SpotRecord> distinct = RemoveDuplicates(phases.Fitted, progress);
        benchmark::DoNotOptimize(distinct.data());
    }
    state.counters["distinct"] = static_cast<double>(phases.Distinct.size());
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond);

void BM_DropStreaks(benchmark::State& state) {
    Phases& phases = ThePhases();
    for (auto _ : state) {
        std::vector<SpotRecord> kept = DropStreaks(phases.V, phases.Distinct);
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["kept"] = static_cast<double>(phases.Kept.size());
}
BENCHMARK(BM_DropStreaks)->Unit(benchmark::kMillisecond);

void BM_DrawSpots(benchmark::State& state) {
    Phases& phases = ThePhases();
    std::vector<SpotRecord> drawn = phases.Kept;
    drawn.resize(std::min<std::size_t>(drawn.size(), MaxSpots));
    for (auto _ : state) {
        SpotSurface r = DrawSpots(phases.V, drawn);
        benchmark::DoNotOptimize(r.Column(0));
    }
}
BENCHMARK(BM_DrawSpots)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira
