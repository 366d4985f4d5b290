// The analysis files of a 2000 x 2000 gel with 1500 spots: opening the gel with its
// segmentation file, saving all three files, and the spot list with its measurements.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "document/GelDocument.h"
#include "document/Measurements.h"
#include "document/SegFile.h"

namespace gelmira {
namespace {

class SilentUserInterface final : public UserInterface {
public:
    Answer Ask(const Message&, const Message&, Buttons, Icon) override { return Answer::Ok; }
};

// 1500 round spots of radius 6..14 on a 40 x 38 grid with dark centres, a few pI and
// molecular-weight markers, saved once into a folder of its own.
class SavedGel {
public:
    SavedGel() {
        dir_ = std::filesystem::temp_directory_path() /
               ("gelmira-segbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        constexpr int32_t size = 2000;
        GelDocument& d = document;
        d.Caption = (dir_ / "large.bmp").string();
        d.ImgWidth = size;
        d.ImgHeight = size;
        d.ImageData.Init(size, size);
        d.Labels.Init(size, size);
        std::fill_n(d.ImageData.Data.get(), d.ImageData.Size(), uint8_t{235});
        d.Geometry[PixelArea] = 0.01f;
        d.Geometry[RegionX1] = size - 1;
        d.Geometry[RegionY1] = size - 1;
        d.QuantParams[RegionSet] = 1;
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
                            d.Labels.Item(cx + dx, cy + dy) = static_cast<uint16_t>(spot);
                            d.ImageData.Pixel(cx + dx, cy + dy) =
                                static_cast<uint8_t>(235 * r / radius);
                        }
                    }
                }
            }
        }
        d.SpotCount = spot;
        d.SpotsValid = false;
        NoProgress progress;
        d.CalcChanges(progress);
        for (int marker = 1; marker <= MaxSpots; marker += 97) {
            d.Spots.SpotPI[marker] = 3.0f + static_cast<float>(d.Spots.SpotX[marker]) / 300.0f;
            d.Spots.SpotMW[marker + 13] = 200.0f - static_cast<float>(d.Spots.SpotY[marker]) / 11;
        }
        SilentUserInterface ui;
        saved = d.Save(ui, progress);
    }
    ~SavedGel() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    GelDocument document;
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
        if (!document.Open(gel.document.Caption, ui, progress) || document.Modified) {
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
        if (!gel.document.Save(ui, progress)) {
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
        const std::string list = SpotListText(gel.document);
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
        benchmark::DoNotOptimize(Guete(gel.document, spot));
        benchmark::DoNotOptimize(PI(gel.document, spot));
        benchmark::DoNotOptimize(MG(gel.document, spot));
    }
}
BENCHMARK(SingleSpotMeasurements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gelmira
