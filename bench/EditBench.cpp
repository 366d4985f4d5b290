// The spot tools on a 2000 x 2000 gel with about 1500 spots, each driven as the gel window
// drives it: a click, or the clicks of a polygon closed by a double-click. Timed are the
// edit, its undo record and the outlines of the rectangle it reports, which is what the
// window recomputes when it repaints. Every iteration starts from the same gel: what the
// edit changed is put back outside the timing, and the end checks that it all was.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "SpottedGel.h"
#include "document/GelView.h"
#include "document/Painting.h"
#include "editing/LabelEdits.h"
#include "editing/SpotTools.h"

namespace gelmira::bench {
namespace {

// The 0-based centre of spot k of SpottedGel, with its radius: 40 spots a row, 49 pixels
// apart, rows 51 pixels apart, the first centre at 1-based (30, 30).
struct DrawnSpot {
    int32_t X, Y, Radius;
};
constexpr DrawnSpot SpotCentre(int32_t k) {
    return {29 + (k - 1) % 40 * 49, 29 + (k - 1) / 40 * 51, 6 + k * 7 % 9};
}

// Spot 781 and its right neighbour 782, in the middle of the gel.
constexpr DrawnSpot A = SpotCentre(781);
constexpr DrawnSpot B = SpotCentre(782);
// The last spot is left dark in the raster but taken out of the label map, so that the
// gel has a free number and the wand a blob to make a new spot of.
constexpr int32_t Unlabelled = MaxSpots;

class NoMessages final : public UserInterface {
public:
    Answer Ask(const Message&, const Message&, Buttons, Icon) override {
        ++Count;
        return Answer::Ok;
    }
    int Count = 0;
};

class EditedGel {
public:
    EditedGel() : document_(SpottedGel()), edits_(*document_), tools_(edits_, view_, ui_) {
        GelDocument& document = *document_;
        const DrawnSpot blob = SpotCentre(Unlabelled);
        for (int32_t y = blob.Y - blob.Radius; y <= blob.Y + blob.Radius; ++y) {
            for (int32_t x = blob.X - blob.Radius; x <= blob.X + blob.Radius; ++x) {
                if (document.Labels.Item0(x, y) == Unlabelled) {
                    document.Labels.Item0(x, y) = 0;
                }
            }
        }
        document.SpotsValid = false;
        NoProgress progress;
        document.CalcChanges(progress);
        // An undo record of an earlier edit, as a gel being corrected has one.
        edits_.UndoSpeichern({500, 500, 530, 530});

        overlay_.Init(document.ImgWidth(), document.ImgHeight());
        PaintOutlines(document.Labels, overlay_, edits_.WholeImage(), progress);
        edits_.AddListener([this](const PixelBox& changed) {
            NoProgress quiet;
            PaintOutlines(document_->Labels, overlay_, changed, quiet);
            changed_ = changed_.Empty() ? changed
                                        : PixelBox{std::min(changed_.Left, changed.Left),
                                                   std::min(changed_.Top, changed.Top),
                                                   std::max(changed_.Right, changed.Right),
                                                   std::max(changed_.Bottom, changed.Bottom)};
        });

        labels_.CopyFrom(document.Labels);
        spots_ = document.Spots;
        spotCount_ = document.SpotCount;
        undo_ = document.UndoLabels;
        undoValid_ = document.UndoValid;
        random_ = document.WandRandom;
    }

    SpotTools& Tools() { return tools_; }
    int Refusals() const { return ui_.Count; }

    // Puts back the labels of what the last edit reported, and all the rest of the state
    // an edit touches. The result is the number of pixels reported, 0 when none.
    int64_t Restore() {
        GelDocument& document = *document_;
        const int64_t reported = int64_t{changed_.Width()} * changed_.Height();
        if (reported > 0) {
            for (int32_t y = changed_.Top; y <= changed_.Bottom; ++y) {
                std::memcpy(&document.Labels.Item0(changed_.Left, y),
                            &labels_.Item0(changed_.Left, y),
                            sizeof(uint16_t) * static_cast<std::size_t>(changed_.Width()));
            }
            NoProgress quiet;
            PaintOutlines(document.Labels, overlay_, changed_, quiet);
        }
        changed_ = {};
        document.Spots = spots_;
        document.SpotCount = spotCount_;
        document.SpotsValid = true;
        document.UndoLabels = undo_;
        document.UndoValid = undoValid_;
        document.WandRandom = random_;
        return reported;
    }

    // Whether the label map is the one the benchmark started from.
    bool Unchanged() const {
        return std::memcmp(document_->Labels.Data.get(), labels_.Data.get(),
                           sizeof(uint16_t) * static_cast<std::size_t>(labels_.Count())) == 0;
    }

private:
    std::unique_ptr<GelDocument> document_;
    LabelEdits edits_;
    GelView view_;
    NoMessages ui_;
    SpotTools tools_;
    TByteArray overlay_;
    PixelBox changed_;

    TWordArray labels_;
    TSpotTable spots_;
    int32_t spotCount_ = 0;
    LabelUndo undo_;
    bool undoValid_ = false;
    std::minstd_rand random_;
};

// Runs `edit` once per iteration on the same gel, and fails the benchmark when an edit was
// refused or changed nothing, or the gel was not put back.
template <typename Edit>
void RunEdit(benchmark::State& state, Edit edit) {
    EditedGel gel;
    bool allChanged = true;
    int64_t repainted = 0;
    for (auto _ : state) {
        edit(gel.Tools());
        state.PauseTiming();
        const int64_t pixels = gel.Restore();
        allChanged = allChanged && pixels > 0;
        repainted += pixels;
        state.ResumeTiming();
    }
    // The pixels of the rectangle repainted per edit.
    state.counters["repainted"] =
        benchmark::Counter(static_cast<double>(repainted), benchmark::Counter::kAvgIterations);
    if (gel.Refusals() != 0) {
        state.SkipWithError("the tool refused the edit");
    } else if (!allChanged) {
        state.SkipWithError("an edit reported no change");
    } else if (!gel.Unchanged()) {
        state.SkipWithError("the gel was not put back after an edit");
    }
}

void Polygon(SpotTools& tools, Tool mode, const std::vector<PolyPoint>& points) {
    for (const PolyPoint& point : points) {
        tools.MouseDown(mode, point.X, point.Y);
    }
    tools.DblClick(mode);
    tools.MouseDown(mode, points.back().X, points.back().Y);
}

// A round outline of `corners` points, as a user draws a spot.
std::vector<PolyPoint> RoundOutline(int32_t x, int32_t y, int32_t radius, int corners) {
    std::vector<PolyPoint> points;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * 3.14159265358979 * i / corners;
        points.push_back({x + static_cast<int32_t>(std::lround(radius * std::cos(angle))),
                          y + static_cast<int32_t>(std::lround(radius * std::sin(angle)))});
    }
    return points;
}

void BM_Delete(benchmark::State& state) {
    RunEdit(state, [](SpotTools& tools) { tools.MouseDown(Tool::EditLoeschen, A.X, A.Y); });
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond);

// A rectangle over the facing halves of A and B and the gap between them.
void BM_Join(benchmark::State& state) {
    const std::vector<PolyPoint> points = {
        {A.X, A.Y - 3}, {B.X, B.Y - 3}, {B.X, B.Y + 3}, {A.X, A.Y + 3}};
    RunEdit(state, [&](SpotTools& tools) { Polygon(tools, Tool::EditVerbind, points); });
}
BENCHMARK(BM_Join)->Unit(benchmark::kMillisecond);

// A vertical line through A, from above it to below it.
void BM_Split(benchmark::State& state) {
    const std::vector<PolyPoint> points = {{A.X, A.Y - A.Radius - 5}, {A.X, A.Y + A.Radius + 5}};
    RunEdit(state, [&](SpotTools& tools) { Polygon(tools, Tool::EditTrennen, points); });
}
BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond);

// A round spot of radius 9 drawn with 24 clicks in the background between four spots.
void BM_Add(benchmark::State& state) {
    const std::vector<PolyPoint> points = RoundOutline(A.X + 24, A.Y + 25, 9, 24);
    RunEdit(state, [&](SpotTools& tools) { Polygon(tools, Tool::EditNeu, points); });
}
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);

// The wand on a spot reshapes it to its ellipse.
void BM_WandOnSpot(benchmark::State& state) {
    RunEdit(state, [](SpotTools& tools) { tools.MouseDown(Tool::EditZauber, A.X, A.Y); });
}
BENCHMARK(BM_WandOnSpot)->Unit(benchmark::kMillisecond);

// The wand on a dark blob without a spot makes one and then reshapes it.
void BM_WandNewSpot(benchmark::State& state) {
    const DrawnSpot blob = SpotCentre(Unlabelled);
    RunEdit(state, [&](SpotTools& tools) { tools.MouseDown(Tool::EditZauber, blob.X, blob.Y); });
}
BENCHMARK(BM_WandNewSpot)->Unit(benchmark::kMillisecond);

// A 500 x 500 square in the middle of the gel: about 100 spots go, with their parts
// beyond its edges.
void BM_AreaDelete(benchmark::State& state) {
    const std::vector<PolyPoint> points = {{750, 750}, {1249, 750}, {1249, 1249}, {750, 1249}};
    RunEdit(state, [&](SpotTools& tools) { Polygon(tools, Tool::BereichLoeschen, points); });
}
BENCHMARK(BM_AreaDelete)->Unit(benchmark::kMillisecond);

// The same area drawn freehand as a round outline of 300 points.
void BM_AreaDeleteFreehand(benchmark::State& state) {
    const std::vector<PolyPoint> points = RoundOutline(1000, 1000, 250, MaxPolyPoints);
    RunEdit(state, [&](SpotTools& tools) { Polygon(tools, Tool::BereichLoeschen, points); });
}
BENCHMARK(BM_AreaDeleteFreehand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira::bench
