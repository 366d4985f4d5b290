// The spot table and the outline overlay on a 2000 x 2000 gel with 1500 spots.

#include <benchmark/benchmark.h>

#include <cmath>

#include "detection/SegKor.h"
#include "document/GelDocument.h"
#include "document/Painting.h"

namespace gelmira {
namespace {

// 1500 round spots of radius 6..14 on a 40 x 38 grid, with dark centres.
class SpottedGel {
public:
    GelDocument doc;

    SpottedGel() {
        constexpr int32_t size = 2000;
        doc.ImgWidth = size;
        doc.ImgHeight = size;
        doc.ImageData.Init(size, size);
        doc.Labels.Init(size, size);
        std::fill_n(doc.ImageData.Data.get(), doc.ImageData.Size(), uint8_t{235});
        doc.Geometry[PixelArea] = 0.01f;
        doc.Geometry[RegionX1] = size - 1;
        doc.Geometry[RegionY1] = size - 1;
        int spot = 0;
        for (int row = 0; row < 38 && spot < MaxSpots; ++row) {
            for (int column = 0; column < 40 && spot < MaxSpots; ++column) {
                ++spot;
                const int cx = 30 + column * 49;
                const int cy = 30 + row * 51;
                const int radius = 6 + (spot * 7) % 9;
                for (int dy = -radius; dy <= radius; ++dy) {
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const double r = std::sqrt(dx * dx + dy * dy);
                        if (r <= radius) {
                            doc.Labels.Item(cx + dx, cy + dy) = static_cast<uint16_t>(spot);
                            doc.ImageData.Pixel(cx + dx, cy + dy) =
                                static_cast<uint8_t>(235 * r / radius);
                        }
                    }
                }
            }
        }
        doc.SpotCount = spot;
        NoProgress progress;
        doc.SpotsValid = false;
        doc.CalcChanges(progress);
    }
};

SpottedGel& Gel() {
    static SpottedGel gel;
    return gel;
}

void BM_SegKorWholeImage(benchmark::State& state) {
    GelDocument& doc = Gel().doc;
    NoProgress progress;
    for (auto _ : state) {
        Seg_kor(doc.ImageData, doc.Labels, doc.QuantParams, progress, doc.ImgHeight, doc.ImgWidth,
                doc.Spots, doc.Geometry);
        benchmark::DoNotOptimize(doc.Spots.SpotInten[700]);
    }
}
BENCHMARK(BM_SegKorWholeImage)->Unit(benchmark::kMillisecond);

void BM_BereichTypicalSpot(benchmark::State& state) {
    GelDocument& doc = Gel().doc;
    int32_t spot = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.Bereich(spot));
        spot = spot % 1500 + 1;
    }
}
BENCHMARK(BM_BereichTypicalSpot)->Unit(benchmark::kMicrosecond);

void BM_PaintOutlines(benchmark::State& state) {
    GelDocument& doc = Gel().doc;
    TByteArray overlay;
    overlay.Init(doc.ImgWidth, doc.ImgHeight);
    const int32_t side = static_cast<int32_t>(state.range(0));
    const PixelRect rect{1000 - side / 2, 1000 - side / 2, 1000 - side / 2 + side - 1,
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
