// The spot table and the outline overlay on a 2000 x 2000 gel with 1500 spots.

#include <benchmark/benchmark.h>

#include <cmath>

#include "SpottedGel.h"
#include "detection/SegKor.h"
#include "document/GelDocument.h"
#include "document/Painting.h"

namespace gelmira {
namespace {

// Built once on the first call and shared by all three benchmarks, so whatever BM_SegKorWholeImage
// leaves in the spot table is what the later benchmarks read.
GelDocument& Gel() {
    static const std::unique_ptr<GelDocument> gel = bench::SpottedGel();
    return *gel;
}

void BM_SegKorWholeImage(benchmark::State& state) {
    GelDocument& doc = Gel();
    NoProgress progress;
    for (auto _ : state) {
        Seg_kor(doc.ImageData, doc.Labels, doc.QuantParams, progress, doc.Spots, doc.Geometry);
        // Reading one spot's intensity keeps the analysis result observable so the call is not
        // dropped.
        benchmark::DoNotOptimize(doc.Spots.SpotInten[700]);
    }
}
BENCHMARK(BM_SegKorWholeImage)->Unit(benchmark::kMillisecond);

void BM_BereichTypicalSpot(benchmark::State& state) {
    GelDocument& doc = Gel();
    int32_t spot = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.Bereich(spot));
        // Cycles through 1..1500: spot 1500 gives 1500 % 1500 + 1 = 1, so every 1500 iterations
        // query each spot once.
        spot = spot % 1500 + 1;
    }
}
BENCHMARK(BM_BereichTypicalSpot)->Unit(benchmark::kMicrosecond);

void BM_PaintOutlines(benchmark::State& state) {
    GelDocument& doc = Gel();
    TByteArray overlay;
    overlay.Init(doc.ImgWidth(), doc.ImgHeight());
    const int32_t side = static_cast<int32_t>(state.range(0));
    // A square of `side` pixels centred on (1000, 1000): side 40 gives 980..1019, side 2000 gives
    // 0..1999, the whole image.
    const PixelBox rect{1000 - side / 2, 1000 - side / 2, 1000 - side / 2 + side - 1,
                        1000 - side / 2 + side - 1};
    NoProgress progress;
    for (auto _ : state) {
        PaintOutlines(doc.Labels, overlay, rect, progress);
        benchmark::DoNotOptimize(overlay.Data[0]);
    }
}
BENCHMARK(BM_PaintOutlines)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gelmira
