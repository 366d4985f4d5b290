// The matchset's own files, without its gels: a full matchset of ten gels with 15000 rows
// saved as the save command writes them (the matchset file and its exported table as one
// save set: temporary files, sync, journal, renames) and opened again (lock, read, check).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/SaveSet.h"
#include "document/GelDocument.h"
#include "matching/Calibration.h"
#include "matching/MatchFile.h"
#include "matching/MatchTable.h"
#include "matching/Matchset.h"

namespace gelmira {
namespace {

// Answers Ok to every question; Calibration is given it, so nothing waits for input.
class SilentUserInterface final : public UserInterface {
public:
    Answer Ask(const Message&, const Message&, Buttons, Icon) override { return Answer::Ok; }
};

// Ten gels of 1500 spots, every row filled, six landmarks; gels without pictures, since
// only their spot tables and names reach the files.
class FullMatchset {
public:
    // Builds the largest matchset: MaxMatchImages gels with MaxSpots spots each, all Paired, and
    // MaxMatchRows rows with an entry for every gel, so the files reach their full size.
    FullMatchset() {
        // Named after the process id so separate benchmark processes keep apart; the destructor
        // removes the folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("gelmira-matchbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        file = (dir_ / "set.mat").string();
        matchset.IsOpen = true;
        matchset.ImageCount = MaxMatchImages;
        for (int32_t image = 1; image <= MaxMatchImages; ++image) {
            auto& gel = gels.emplace_back(std::make_unique<GelDocument>());
            // Only the caption is set; no bitmap is written, since the files record the gel names
            // collected in names.
            gel->Caption = (dir_ / ("gel " + std::to_string(image) + ".bmp")).string();
            gel->SpotCount = MaxSpots;
            for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
                // Positions follow the spot number: spot 1500 gets x = 1 + 500 = 501 and y = 1 +
                // 750 = 751.
                gel->Spots.SpotX[spot] = static_cast<int16_t>(1 + spot % 1000);
                gel->Spots.SpotY[spot] = static_cast<int16_t>(1 + spot / 2);
                // The gel number is added, so the same spot differs between gels: spot 100 of gel
                // 3 gets 37 + 3 = 40.
                gel->Spots.SpotInten[spot] = 0.37f * static_cast<float>(spot) + image;
                matchset.Status(image, spot) = Paired;
            }
            matchset.Images[image] = gel.get();
            // Called only after the gel's spot table is filled, so the snapshot holds these
            // values.
            SnapshotSpots(matchset, image, *gel);
            names.push_back(gel->Caption);
        }
        for (int32_t row = 1; row <= MaxMatchRows; ++row) {
            for (int32_t image = 1; image <= MaxMatchImages; ++image) {
                // The entry is always in 1..MaxSpots, never 0, so every cell holds a spot; row 1
                // of gel 1 gets 1 + 8 = 9.
                matchset.Table.Item(row, image) = static_cast<uint16_t>(1 + (row * 7 + image) % MaxSpots);
            }
        }
        matchset.RowCount = MaxMatchRows;
        matchset.LandmarkCount = 6;
    }
    ~FullMatchset() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Locks the set, writes the table (entry 1) and then the matchset file (entry 0), each
    // finished before the next begins; the && chain stops at the first failing step, so Commit
    // runs only after both files were finished.
    bool Save() {
        SilentUserInterface ui;
        Calibration calibration(matchset, ui);
        SaveSet files({{file, true}, {MatchTableFileName(file), false}});
        AtomicFile* written = nullptr;
        return files.Lock() && (written = files.Begin(1)) != nullptr &&
               WriteMatchTable(*written, matchset, calibration, '.') && files.Finish(1) &&
               (written = files.Begin(0)) != nullptr && WriteMatchFile(*written, matchset, names) &&
               files.Finish(0) && files.Commit();
    }

    MatchType matchset;
    std::vector<std::unique_ptr<GelDocument>> gels;
    std::vector<std::string> names;
    std::string file;

private:
    std::filesystem::path dir_;
};

// The matchset is built before the loop, so only the saves are timed.
void SaveMatchsetFiles(benchmark::State& state) {
    FullMatchset full;
    for (auto _ : state) {
        if (!full.Save()) {
            state.SkipWithError("cannot save the matchset");
            break;
        }
    }
}
BENCHMARK(SaveMatchsetFiles)->Unit(benchmark::kMillisecond);

// The matchset file alone, without the table, to tell the two apart.
void WriteMatchFileOnly(benchmark::State& state) {
    FullMatchset full;
    for (auto _ : state) {
        // A bare AtomicFile without the SaveSet around it, so the difference from
        // SaveMatchsetFiles is the table and the save set's own steps.
        AtomicFile file;
        if (!file.Open(full.file) || !WriteMatchFile(file, full.matchset, full.names) ||
            !file.Commit()) {
            state.SkipWithError("cannot write the matchset file");
            break;
        }
    }
}
BENCHMARK(WriteMatchFileOnly)->Unit(benchmark::kMillisecond);

void OpenMatchsetFile(benchmark::State& state) {
    FullMatchset full;
    // Saved once first, so every iteration has a file to read.
    if (!full.Save()) {
        state.SkipWithError("cannot save the matchset");
        return;
    }
    for (auto _ : state) {
        // The save set is built and locked each iteration as opening does; the result of Lock is
        // not checked.
        SaveSet files({{full.file, true}, {MatchTableFileName(full.file), false}});
        files.Lock();
        MatchType read;
        std::vector<std::string> gelFiles;
        // Any status other than Loaded ends the benchmark with an error.
        if (ReadMatchFile(full.file, read, gelFiles).Status != MatchReadStatus::Loaded) {
            state.SkipWithError("the matchset file was refused");
            break;
        }
        benchmark::DoNotOptimize(read.RowCount);
    }
}
BENCHMARK(OpenMatchsetFile)->Unit(benchmark::kMillisecond);

// The exported table of 15000 rows by itself.
void MatchTableOf15000Rows(benchmark::State& state) {
    FullMatchset full;
    SilentUserInterface ui;
    for (auto _ : state) {
        // Built inside the loop, so its cost is part of each measured table.
        Calibration calibration(full.matchset, ui);
        const std::string text = MatchTableText(full.matchset, calibration, '.');
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(MatchTableOf15000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira
