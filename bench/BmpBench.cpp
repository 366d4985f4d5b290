// Opening a gel of the largest size the analysis handles (2000 x 2000 pixels).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"

namespace {

// Answers every question with Ok, so a dialog raised while opening never waits for input during
// the benchmark.
class SilentUserInterface final : public gelmira::UserInterface {
public:
    gelmira::Answer Ask(const gelmira::Message&, const gelmira::Message&, gelmira::Buttons,
                        gelmira::Icon) override {
        return gelmira::Answer::Ok;
    }
};

void OpenLargeGel(benchmark::State& state) {
    // The folder name carries the process id, so two benchmark processes never share the test
    // file; the folder is removed after the loop.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gelmira-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "large.bmp").string();
    // The gel is written once, before the loop, so only Open is measured.
    if (!gelmira::SaveBmp(path, gelmira::MakeDemoGel(2000, 2000))) {
        state.SkipWithError("cannot write the test gel");
        return;
    }
    SilentUserInterface ui;
    gelmira::NoProgress progress;
    for (auto _ : state) {
        // A new document each iteration, so every Open starts from an empty document.
        gelmira::GelDocument document;
        if (!document.Open(path, ui, progress)) {
            state.SkipWithError("the test gel was refused");
            break;
        }
        benchmark::DoNotOptimize(document.GreyMin);
    }
    // Counts one byte per pixel of the gel: 2000 × 2000 = 4,000,000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2000) * 2000);
    // The error_code overload keeps a failed cleanup from throwing at the end of the benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(OpenLargeGel)->Unit(benchmark::kMillisecond);

}  // namespace
