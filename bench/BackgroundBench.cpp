// Background removal of a whole 2000 x 2000 gel, and its parts: the estimate of the
// background surface and one blur of each kernel width it uses.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "SyntheticGel.h"
#include "detection/Background.h"

namespace gelmira::bench {
namespace {

constexpr int32_t Side = 2000;

// Each run removes the background of the same gel again, from a fresh copy.
void BM_RemoveBackground(benchmark::State& state) {
    const TByteArray gel = SyntheticGel(Side, Side, 1500);
    TByteArray image;
    for (auto _ : state) {
        state.PauseTiming();
        image.CopyFrom(gel);
        state.ResumeTiming();
        benchmark::DoNotOptimize(RemoveBackground(image));
    }
}
BENCHMARK(BM_RemoveBackground)->Unit(benchmark::kMillisecond);

TIntSurface InvertedGel() {
    const TByteArray gel = SyntheticGel(Side, Side, 1500);
    TIntSurface inverted;
    inverted.Init(Side, Side);
    for (int32_t y = 0; y < Side; ++y) {
        for (int32_t x = 0; x < Side; ++x) {
            inverted.Item0(x, y) = 255 - gel.Pixel0(x, y);
        }
    }
    return inverted;
}

void BM_EstimateBackground(benchmark::State& state) {
    const TIntSurface inverted = InvertedGel();
    TIntSurface surface;
    for (auto _ : state) {
        state.PauseTiming();
        surface.CopyFrom(inverted);
        state.ResumeTiming();
        benchmark::DoNotOptimize(EstimateBackground(surface));
    }
}
BENCHMARK(BM_EstimateBackground)->Unit(benchmark::kMillisecond);

// sigma 1, 2, 3, 5 and 7: kernels of 5, 11, 17, 29 and 43 weights.
void BM_GaussBlur(benchmark::State& state) {
    const TIntSurface inverted = InvertedGel();
    TIntSurface surface;
    for (auto _ : state) {
        state.PauseTiming();
        surface.CopyFrom(inverted);
        state.ResumeTiming();
        GaussBlur(surface, static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(surface.Data.get());
    }
}
BENCHMARK(BM_GaussBlur)
    ->ArgName("sigma")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira::bench
