// gelmira-cli match and matchinfo on gels of one sample made by the demo generator: the
// spots found on every gel are matched, and the pairs are checked against the generator's
// ground truth.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "matching/MatchFile.h"
#include "matching/Matchset.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::Cli;
using testing::Contains;
using testing::RunResult;
using testing::TempDir;

// Three runs of one sample of 90 spots: one as drawn, one shifted by 9 and -6 pixels,
// turned and stretched a little, one shifted the other way and bent, each lacking some
// spots and having a few of its own.
std::vector<DemoGel> SampleRuns(double shift) {
    DemoGelOptions sample;
    sample.Width = 500;
    sample.Height = 420;
    sample.Spots = 90;
    sample.Seed = 4242;
    DemoGelRun first;
    DemoGelRun second;
    second.Dx = shift, second.Dy = -shift * 2 / 3, second.Angle = 0.01, second.Scale = 1.02;
    second.Missing = 0.05, second.Added = 3, second.Seed = 11;
    DemoGelRun third;
    third.Dx = -shift * 2 / 3, third.Dy = shift / 2, third.Bend = 0.02, third.Scale = 0.99;
    third.Missing = 0.05, third.Added = 3, third.Seed = 12;
    return MakeDemoGelSet(sample, {first, second, third});
}

// Writes and quantifies the gels; the result maps each gel's spot numbers to the sample's
// spot found there (the spot under the drawn centre).
struct AnalysedSet {
    std::vector<std::string> Files;
    std::vector<std::map<int32_t, int32_t>> SampleOf;  // per gel: spot -> sample spot
    std::vector<std::map<int32_t, int32_t>> SpotOf;    // per gel: sample spot -> spot
};

AnalysedSet Analyse(const TempDir& dir, const std::vector<DemoGel>& gels) {
    AnalysedSet set;
    for (std::size_t g = 0; g < gels.size(); ++g) {
        std::string name = "run";
        name += std::to_string(g + 1);
        name += ".bmp";
        const std::string file = dir.File(name);
        EXPECT_TRUE(SaveBmp(file, gels[g].Image));
        EXPECT_EQ(Cli({"quantify", file}).ExitCode, 0);
        testing::ScriptedUserInterface ui;
        NoProgress progress;
        GelDocument document;
        EXPECT_TRUE(document.Open(file, ui, progress));
        std::map<int32_t, int32_t> sampleOf, spotOf;
        for (const DemoGelSpot& spot : gels[g].Spots) {
            const auto x = static_cast<int32_t>(std::lround(spot.X));
            const auto y = static_cast<int32_t>(std::lround(spot.Y));
            if (spot.SampleSpot < 0 || x < 0 || y < 0 || x >= document.ImgWidth() ||
                y >= document.ImgHeight()) {
                continue;
            }
            const int32_t label = static_cast<int16_t>(document.Labels.Item0(x, y));
            // A spot found under two drawn centres belongs to neither.
            if (label > 0 && !sampleOf.contains(label)) {
                sampleOf[label] = spot.SampleSpot;
                spotOf[spot.SampleSpot] = label;
            } else if (label > 0) {
                sampleOf[label] = -1;
            }
        }
        set.Files.push_back(file);
        set.SampleOf.push_back(sampleOf);
        set.SpotOf.push_back(spotOf);
    }
    return set;
}

// Landmarks: the first sample spots found, alone, on every gel and far apart.
std::string WriteLandmarks(const TempDir& dir, const AnalysedSet& set,
                           const std::vector<DemoGel>& gels, int count) {
    std::ofstream list(dir.File("landmarks.txt"));
    list << "# spot numbers of gels 1, 2 and 3\n";
    std::vector<std::pair<double, double>> taken;
    for (const auto& [sample, spot1] : set.SpotOf[0]) {
        bool everywhere = true;
        std::string line = std::to_string(spot1);
        for (std::size_t g = 1; g < set.SpotOf.size() && everywhere; ++g) {
            const auto found = set.SpotOf[g].find(sample);
            everywhere = found != set.SpotOf[g].end() && set.SampleOf[g].at(found->second) == sample;
            if (everywhere) {
                line += ' ';
                line += std::to_string(found->second);
            }
        }
        if (!everywhere || set.SampleOf[0].at(spot1) != sample)
            continue;
        double x = 0, y = 0;
        for (const DemoGelSpot& s : gels[0].Spots)
            if (s.SampleSpot == sample)
                x = s.X, y = s.Y;
        bool apart = true;
        for (const auto& [tx, ty] : taken)
            apart = apart && std::hypot(tx - x, ty - y) > 120;
        if (!apart)
            continue;
        taken.emplace_back(x, y);
        list << line << '\n';
        if (static_cast<int>(taken.size()) == count)
            break;
    }
    return dir.File("landmarks.txt");
}

struct Recovery {
    int TruePairs = 0, FalsePairs = 0, Possible = 0;
    int Undecided = 0;  // a spot of the pair is no single drawn spot (two merged, or noise)
};

// The sample spot of spot `spot` of gel `gel` (1-based); -1 when it is none or several.
int32_t SampleSpot(const AnalysedSet& set, int32_t gel, int32_t spot) {
    const auto found = set.SampleOf[gel - 1].find(spot);
    return found == set.SampleOf[gel - 1].end() ? -1 : found->second;
}

// The pairs of the matchset's rows against the truth: a pair of spots of two gels in one
// row is true when both are the same sample spot, false when they are different ones. Possible counts the sample spots found
// on two gels, pair by pair.
Recovery Count(const std::string& matchFile, const AnalysedSet& set) {
    auto matchset = std::make_unique<MatchType>();
    std::vector<std::string> gels;
    EXPECT_EQ(ReadMatchFile(matchFile, *matchset, gels).Status, MatchReadStatus::Loaded);
    Recovery recovery;
    const auto gelCount = static_cast<int32_t>(set.Files.size());
    for (int32_t row = matchset->LandmarkCount + 1; row <= matchset->RowCount; ++row) {
        for (int32_t a = 1; a <= gelCount; ++a) {
            for (int32_t b = a + 1; b <= gelCount; ++b) {
                const int32_t sa = matchset->Table.Item(row, a), sb = matchset->Table.Item(row, b);
                if (sa == 0 || sb == 0)
                    continue;
                const int32_t ta = SampleSpot(set, a, sa), tb = SampleSpot(set, b, sb);
                if (ta < 0 || tb < 0)
                    ++recovery.Undecided;
                else
                    (ta == tb ? recovery.TruePairs : recovery.FalsePairs) += 1;
            }
        }
    }
    for (int32_t a = 0; a < gelCount; ++a) {
        for (int32_t b = a + 1; b < gelCount; ++b) {
            for (const auto& [sample, spot] : set.SpotOf[a])
                recovery.Possible += set.SpotOf[b].contains(sample) ? 1 : 0;
        }
    }
    return recovery;
}

TEST(CliMatch, RecoversTheSpotsOfOneSampleAtEachCapture) {
    struct Case {
        const char* Capture;
        double Shift;
        double LeastTrue;  // share of the possible pairs
    };
    const Case cases[] = {{"none", 3, 0.7}, {"normal", 12, 0.7}, {"large", 40, 0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Capture);
        TempDir dir;
        const std::vector<DemoGel> gels = SampleRuns(c.Shift);
        const AnalysedSet set = Analyse(dir, gels);
        const std::string landmarks = WriteLandmarks(dir, set, gels, 4);
        const std::string out = dir.File("set.mat");
        const RunResult run = Cli({"match", "--capture", c.Capture, "--landmarks", landmarks,
                                   "--out", out, set.Files[0], set.Files[1], set.Files[2]});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(Contains(run.Out, "3 gels")) << run.Out;
        EXPECT_TRUE(Contains(run.Out, "4 landmarks")) << run.Out;
        const Recovery recovery = Count(out, set);
        std::printf("capture %s, shift %.0f: %d of %d possible pairs found, %d false, %d "
                    "undecided\n",
                    c.Capture, c.Shift, recovery.TruePairs, recovery.Possible,
                    recovery.FalsePairs, recovery.Undecided);
        EXPECT_GE(recovery.TruePairs, c.LeastTrue * recovery.Possible);
        EXPECT_LE(recovery.FalsePairs, recovery.TruePairs / 25);

        const RunResult info = Cli({"matchinfo", out});
        EXPECT_EQ(info.ExitCode, 0) << info.Err;
        EXPECT_TRUE(Contains(info.Out, "row 1 L\t")) << info.Out;
        EXPECT_TRUE(Contains(info.Out, set.Files[2])) << info.Out;

        // The expression table: a heading, then a row number and three fields per line; gel
        // 1 is its own scale, so its landmark spots show their own intensities.
        const RunResult table = Cli({"matchinfo", "--table", out});
        ASSERT_EQ(table.ExitCode, 0) << table.Err;
        std::istringstream lines(table.Out);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(line.starts_with("row\t" + set.Files[0] + "\t")) << line;
        int rows = 0;
        while (std::getline(lines, line)) {
            ++rows;
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
            EXPECT_TRUE(line.ends_with("\r")) << line;
        }
        EXPECT_GT(rows, recovery.TruePairs / 3);
    }
}

TEST(CliMatch, LandmarkMistakesAndRefusals) {
    TempDir dir;
    std::vector<DemoGel> gels = SampleRuns(5);
    gels.pop_back();
    const AnalysedSet set = Analyse(dir, gels);
    const std::string out = dir.File("set.mat");
    const auto run = [&](const std::string& landmarks) {
        std::ofstream(dir.File("l.txt")) << landmarks;
        return Cli({"match", "--landmarks", dir.File("l.txt"), "--out", out, set.Files[0],
                    set.Files[1]});
    };
    // A malformed line is a usage error naming its line; nothing is written.
    RunResult result = run("# comment\n1 2\n3\n");
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_TRUE(Contains(result.Err, "l.txt:3:")) << result.Err;
    EXPECT_FALSE(std::ifstream(out).good());
    // A spot picked twice is refused the second time; too few landmarks then stop it.
    result = run("1 1\n2 2\n2 3\n");
    EXPECT_EQ(result.ExitCode, 1);
    std::string refusal = "l.txt:3: ";
    refusal += testing::Shown("NurSpotsOhneZuordnung");
    EXPECT_TRUE(Contains(result.Err, refusal)) << result.Err;
    EXPECT_TRUE(Contains(result.Err, testing::Shown("ZuwenigLandmarks"))) << result.Err;
    EXPECT_FALSE(std::ifstream(out).good());

    EXPECT_EQ(Cli({"match", "--out", out, set.Files[0], set.Files[1]}).ExitCode, 2);
    EXPECT_EQ(Cli({"match", "--capture", "huge", "--landmarks", "x", "--out", out, set.Files[0],
                   set.Files[1]})
                  .ExitCode,
              2);
    const RunResult info = Cli({"matchinfo", set.Files[0]});
    EXPECT_EQ(info.ExitCode, 1);
    EXPECT_TRUE(Contains(info.Err, testing::Shown("MatchFileNichtGeöffnet"))) << info.Err;
}

}  // namespace
}  // namespace gelmira
