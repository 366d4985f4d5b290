// The analysis files of a 2000 x 2000 gel with 1500 spots: opening the gel with its
// segmentation file, saving all three files, and the spot list with its measurements.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "SpottedGel.h"
#include "document/GelDocument.h"
#include "document/Measurements.h"
#include "document/SegFile.h"

namespace gelmira {
namespace {

class SilentUserInterface final : public UserInterface {
public:
    Answer Ask(const Message&, const Message&, Buttons, Icon) override { return Answer::Ok; }
};

// The spotted gel with a few pI and molecular-weight markers, saved once into a folder of
// its own.
class SavedGel {
public:
    SavedGel() {
        dir_ = std::filesystem::temp_directory_path() /
               ("gelmira-segbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        document = bench::SpottedGel((dir_ / "large.bmp").string());
        GelDocument& d = *document;
        for (int marker = 1; marker <= MaxSpots; marker += 97) {
            d.Spots.SpotPI[marker] = 3.0f + static_cast<float>(d.Spots.SpotX[marker]) / 300.0f;
            d.Spots.SpotMW[marker + 13] = 200.0f - static_cast<float>(d.Spots.SpotY[marker]) / 11;
        }
        SilentUserInterface ui;
        NoProgress progress;
        saved = d.Save(ui, progress);
    }
    ~SavedGel() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::unique_ptr<GelDocument> document;
    bool saved = false;

private:
    std::filesystem::path dir_;
};

// Reads the bitmap and the segmentation file, checks the file, and finds the grey range
// and SpotCount: what the gel window does on opening.
void OpenGelWithAnalysis(benchmark::State& state) {
    SavedGel gel;
    if (!gel.saved) {
        state.SkipWithError("cannot write the test gel");
        return;
    }
    SilentUserInterface ui;
    NoProgress progress;
    for (auto _ : state) {
        GelDocument document;
        if (!document.Open(gel.document->Caption, ui, progress) || document.Modified) {
            state.SkipWithError("the test gel or its analysis was refused");
            break;
        }
        benchmark::DoNotOptimize(document.SpotCount);
    }
}
BENCHMARK(OpenGelWithAnalysis)->Unit(benchmark::kMillisecond);

// Image, segmentation file and spot list, each through a temporary file that is synced
// and renamed over the old one.
void SaveGelWithAnalysis(benchmark::State& state) {
    SavedGel gel;
    SilentUserInterface ui;
    NoProgress progress;
    for (auto _ : state) {
        if (!gel.document->Save(ui, progress)) {
            state.SkipWithError("cannot save the test gel");
            break;
        }
    }
}
BENCHMARK(SaveGelWithAnalysis)->Unit(benchmark::kMillisecond);

// The text of the spot list with quality, pI and molecular weight of 1500 spots.
void SpotListOf1500Spots(benchmark::State& state) {
    SavedGel gel;
    for (auto _ : state) {
        const std::string list = SpotListText(*gel.document);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(SpotListOf1500Spots)->Unit(benchmark::kMillisecond);

// The measurements one at a time, as the spot info window asks for them.
void SingleSpotMeasurements(benchmark::State& state) {
    SavedGel gel;
    int spot = 0;
    for (auto _ : state) {
        spot = spot % MaxSpots + 1;
        benchmark::DoNotOptimize(Guete(*gel.document, spot));
        benchmark::DoNotOptimize(PI(*gel.document, spot));
        benchmark::DoNotOptimize(MG(*gel.document, spot));
    }
}
BENCHMARK(SingleSpotMeasurements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gelmira
