// Turning and mirroring a whole 2000 x 2000 gel with 1500 spots: raster, label map and an
// undo record of one spot move together, as the edit menu's commands do.

#include <benchmark/benchmark.h>

#include "SpottedGel.h"
#include "editing/LabelEdits.h"
#include "editing/Transforms.h"

namespace gelmira::bench {
namespace {

void BM_TransformWholeGel(benchmark::State& state) {
    const auto transform = static_cast<LabelTransform>(state.range(0));
    const auto document = SpottedGel();
    LabelEdits edits(*document);
    edits.UndoSpeichern({500, 500, 530, 530});
    NoProgress progress;
    for (auto _ : state) {
        TransformGel(edits, transform, progress);
        benchmark::DoNotOptimize(document->Labels.Data.get());
    }
}
BENCHMARK(BM_TransformWholeGel)
    ->ArgName("transform")
    ->Arg(static_cast<int>(LabelTransform::Rotate180))
    ->Arg(static_cast<int>(LabelTransform::RotateClockwise))
    ->Arg(static_cast<int>(LabelTransform::RotateCounterClockwise))
    ->Arg(static_cast<int>(LabelTransform::MirrorLeftRight))
    ->Arg(static_cast<int>(LabelTransform::MirrorTopBottom))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira::bench
