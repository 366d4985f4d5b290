// Repainting the gel view: SpotFrames over a whole 2000 x 2000 gel with 1500 spots and over
// a 40 x 40 rectangle, and one shape edit of 40 x 40 pixels repainted from its notice, each
// with the immediate repaint of what an 800 x 600 gel window shows. Run with
// QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include "SpottedGel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QWindow>

#include <cmath>
#include <memory>

#include "app/MainWin.h"
#include "app/SpotWin.h"
#include "document/GelDocument.h"

namespace gelmira {
namespace {

// What the repaint leaves for the event loop (the part of the status line the hidden
// gauge uncovers) is handled as the loop would handle it after a user's action, and counted
// in.
void SpotFramesOver(benchmark::State& state, TSpotWin& gel, PixelBox rect) {
    for (auto _ : state) {
        gel.SpotFrames(rect);
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace gelmira

int main(int argc, char** argv) {
    using namespace gelmira;
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);

    TMainWin win;
    win.resize(1100, 800);
    win.show();
    QElapsedTimer waited;
    waited.start();
    while (!(win.windowHandle() != nullptr && win.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000) {
        QApplication::processEvents();
    }
    TSpotWin* gel = win.AddGelWindow(bench::SpottedGel());
    win.UpDateSpeed(true, Tool::AnalyseZeigen);
    gel->SubWindow()->resize(800, 600);
    QApplication::processEvents();
    gel->ScrollToXY(1000, 1000);
    QApplication::processEvents();

    benchmark::RegisterBenchmark("SpotFrames/whole image", [gel](benchmark::State& state) {
        SpotFramesOver(state, *gel, gel->WholeImage());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SpotFrames/40 x 40 in view", [gel](benchmark::State& state) {
        SpotFramesOver(state, *gel, PixelBox{980, 980, 1019, 1019});
    })->Unit(benchmark::kMicrosecond);
    // One row, as a profile-line move repaints it: no status text and no gauge.
    benchmark::RegisterBenchmark("SpotFrames/one row of 101 in view", [gel](
                                                                          benchmark::State& state) {
        SpotFramesOver(state, *gel, PixelBox{950, 1000, 1050, 1000});
    })->Unit(benchmark::kMicrosecond);
    // One shape edit of 40 x 40 pixels as an editing tool makes it: the undo record, the
    // labels written (here rewritten as they were, so every run edits the same gel) and the
    // repaint the window makes from the edit's notice.
    benchmark::RegisterBenchmark("ShapeEdit/40 x 40 in view", [gel](benchmark::State& state) {
        const PixelBox rect{980, 980, 1019, 1019};
        for (auto _ : state) {
            gel->Edits().ShapeEdit(rect, [&rect](TWordArray& labels) {
                for (int32_t y = rect.Top; y <= rect.Bottom; ++y) {
                    for (int32_t x = rect.Left; x <= rect.Right; ++x) {
                        labels.Item0(x, y) = labels.Item0(x, y);
                    }
                }
            });
            QApplication::processEvents();
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpotFrames/whole image at 50 %", [gel](benchmark::State& state) {
        gel->NewZoom(50);
        SpotFramesOver(state, *gel, gel->WholeImage());
        gel->NewZoom(100);
    })->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
