// Automatic matching of ten gels of 1500 spots each with six landmarks: the same spots under
// a different shift, turn and stretch per gel, with a little jitter, a few spots missing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/Interaction.h"
#include "matching/Matching.h"
#include "matching/Matchset.h"

namespace gelmira {
namespace {

// Answers Ok to every question, so MatchSpots never waits for input.
class SilentUserInterface final : public UserInterface {
public:
    Answer Ask(const Message&, const Message&, Buttons, Icon) override { return Answer::Ok; }
};

// The snapshot of ten gels; spots 1..6 of every gel are the landmarks.
void MakeSnapshot(MatchType& matchset) {
    // A fixed seed, so every run matches the same snapshot.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-950.0, 950.0), jitter(-1.5, 1.5);
    // One set of MaxSpots positions, each coordinate in -950..950; every gel receives the same
    // positions moved by its own transform.
    std::vector<std::pair<double, double>> spots(MaxSpots);
    for (auto& spot : spots)
        spot = {place(random), place(random)};
    matchset.ImageCount = MaxMatchImages;
    matchset.LandmarkCount = 6;
    matchset.RowCount = 6;
    for (int32_t gel = 1; gel <= MaxMatchImages; ++gel) {
        // Gel g turns by 0.004·g radians, stretches by 1 + 0.005·g and shifts by (3g − 12, 8 −
        // 2g); gel 4 turns 0.016 rad, stretches 1.02 and is not shifted.
        const double angle = 0.004 * gel, scale = 1.0 + 0.005 * gel;
        const double dx = 3.0 * gel - 12, dy = 8.0 - 2.0 * gel;
        for (int32_t s = 1; s <= MaxSpots; ++s) {
            const auto [x, y] = spots[s - 1];
            const double mx = scale * (x * std::cos(angle) - y * std::sin(angle)) + dx + jitter(random);
            const double my = scale * (x * std::sin(angle) + y * std::cos(angle)) + dy + jitter(random);
            matchset.SpotData.Item(gel, DataSpot, s) = static_cast<uint16_t>(s);
            matchset.SpotData.Item(gel, DataX, s) = static_cast<uint16_t>(std::lround(mx));
            matchset.SpotData.Item(gel, DataY, s) = static_cast<uint16_t>(std::lround(my));
            // One spot in fifty is missing from each gel.
            matchset.Status(gel, s) = (s * 7 + gel) % 50 == 0 ? Excluded : Unpaired;
        }
        // Done after the loop so Landmark replaces the status set there: spot 6 of gel 8 gives 6·7
        // + 8 = 50, is marked Excluded, then becomes a landmark.
        for (int32_t k = 1; k <= 6; ++k) {
            matchset.Table.Item(k, gel) = static_cast<uint16_t>(k);
            matchset.Status(gel, k) = Landmark;
        }
        matchset.SpotCounts[gel - 1] = MaxSpots;
    }
}

void BM_MatchTenGels(benchmark::State& state) {
    const auto capture = static_cast<int32_t>(state.range(0));
    MatchType prepared;
    MakeSnapshot(prepared);
    SilentUserInterface ui;
    MatchType matchset;
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the prepared arrays and counts outside the timing, so each MatchSpots call
        // starts again from the six landmark rows.
        std::copy_n(prepared.SpotData.Data.get(), prepared.SpotData.Count(),
                    matchset.SpotData.Data.get());
        std::copy_n(prepared.Table.Data.get(), prepared.Table.Count(), matchset.Table.Data.get());
        matchset.ImageCount = prepared.ImageCount;
        matchset.LandmarkCount = prepared.LandmarkCount;
        matchset.RowCount = prepared.RowCount;
        matchset.SpotCounts = prepared.SpotCounts;
        state.ResumeTiming();
        MatchSpots(matchset, capture, ui);
        benchmark::DoNotOptimize(matchset.RowCount);
    }
    int32_t pairedRows = 0;
    // Starts at row 7 to skip the landmark rows; a row counts when spots of at least two gels
    // share it.
    for (int32_t row = 7; row <= matchset.RowCount; ++row) {
        int32_t members = 0;
        for (int32_t gel = 1; gel <= MaxMatchImages; ++gel)
            members += matchset.Table.Item(row, gel) != 0 ? 1 : 0;
        pairedRows += members > 1 ? 1 : 0;
    }
    state.counters["rows"] = matchset.RowCount;
    state.counters["rows with partners"] = pairedRows;
}
// One run per capture setting, normal and large.
BENCHMARK(BM_MatchTenGels)->Arg(CaptureNormal)->Arg(CaptureLarge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gelmira
