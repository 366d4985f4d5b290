// The matchset-file reader over arbitrary files (see MatchFuzzInput.h for how an input
// becomes a file of 752633 bytes, or a shorter or longer one).
//
// Beyond "nothing crashes or reads out of bounds": only a whole file with the header is
// accepted; an accepted file holds only what the matchset allows (spot numbers up to 1500,
// statuses 0..4, row and landmark counts in range, distinct names without zero bytes) and
// is written back byte for byte, but for name slots moved up over empty ones and the
// insignificant bytes after each name. The accepted matchset is then worked on as the
// program would with gels that fit it: the consistency check, the row operations, the
// calibration and the exported table; every status stays a status and every row count in
// range.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "MatchFuzzInput.h"
#include "document/GelDocument.h"
#include "matching/Calibration.h"
#include "matching/MatchFile.h"
#include "matching/MatchTable.h"
#include "matching/Matchset.h"
#include "matching/MatchsetCommands.h"

namespace {

using namespace gelmira;

using fuzz::CountingUserInterface;
using fuzz::Check;

void CheckSound(const MatchType& matchset) {
    Check(matchset.RowCount >= 0 && matchset.RowCount <= MaxMatchRows);
    Check(matchset.LandmarkCount >= 0 && matchset.LandmarkCount <= matchset.RowCount);
    for (std::ptrdiff_t i = 0; i < matchset.Table.Count(); ++i) {
        Check(matchset.Table.Data[i] <= MaxSpots);
    }
    for (int32_t image = 1; image <= MaxMatchImages; ++image) {
        for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
            Check(matchset.Status(image, spot) <= Paired);
        }
    }
}

// The file as it is written back: the filled name slots first, zeros after each name.
std::string Canonical(const std::string& file) {
    constexpr std::size_t names = MatchFileSize - 10 * 256;
    std::string canonical = file.substr(0, names);
    std::string slots;
    for (int slot = 0; slot < 10; ++slot) {
        const std::size_t at = names + slot * 256;
        const auto length = static_cast<uint8_t>(file[at]);
        if (length > 0) {
            std::string name = file.substr(at, 1 + length);
            name.resize(256, '\0');
            slots += name;
        }
    }
    slots.resize(10 * 256, '\0');
    return canonical + slots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string file =
        fuzz::MatchFileFromInput(std::string_view(reinterpret_cast<const char*>(data), size));
    MatchType matchset;
    std::vector<std::string> gelFiles;
    const MatchReadResult read = ParseMatchFile(file, matchset, gelFiles);
    const bool header = file.substr(0, MatchHeaderSize) == MatchFileHeader();
    Check((read.Status == MatchReadStatus::WrongHeader) == !header);
    if (read.Status != MatchReadStatus::Loaded) {
        Check(read.Status == MatchReadStatus::WrongHeader || !read.Reason.empty());
        Check(gelFiles.empty() && matchset.RowCount == 0);
        return 0;
    }
    Check(static_cast<std::ptrdiff_t>(file.size()) == MatchFileSize);
    CheckSound(matchset);
    Check(gelFiles.size() <= static_cast<std::size_t>(MaxMatchImages));
    for (std::size_t i = 0; i < gelFiles.size(); ++i) {
        Check(!gelFiles[i].empty() && gelFiles[i].size() <= MatchNameCapacity);
        Check(gelFiles[i].find('\0') == std::string::npos);
        Check(std::count(gelFiles.begin(), gelFiles.end(), gelFiles[i]) == 1);
    }
    fuzz::MemoryFile written;
    Check(WriteMatchFile(written, matchset, gelFiles));
    Check(written.Bytes == Canonical(file));

    // Gels that fit the snapshot, but for what the first bytes of the table change.
    std::vector<std::unique_ptr<GelDocument>> gels;
    matchset.IsOpen = true;
    matchset.ImageCount = static_cast<int32_t>(gelFiles.size());
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        auto& gel = gels.emplace_back(std::make_unique<GelDocument>());
        gel->Caption = gelFiles[image - 1];
        gel->SpotCount = std::min<int32_t>(
            matchset.SpotCounts[image - 1] ^ (matchset.Table.Data[image] & 3), MaxSpots);
        for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
            gel->Spots.SpotX[spot] = static_cast<int16_t>(matchset.SpotData.Item(image, DataX, spot));
            gel->Spots.SpotY[spot] = static_cast<int16_t>(matchset.SpotData.Item(image, DataY, spot));
            gel->Spots.SpotInten[spot] = matchset.SpotValues.Item(image, ValueInten, spot);
        }
        gel->Spots.SpotX[1 + matchset.Table.Data[0] % MaxSpots] ^= 1;
        matchset.Images[image] = gel.get();
    }
    CountingUserInterface ui;
    int changes = 0;
    matchset.StatusChanged = [&changes](int32_t, int32_t) { ++changes; };
    UpDateMatchset(matchset, ui);
    Check(ui.Asked <= 1);
    CheckSound(matchset);

    // The export is one command: a landmark mean of zero is told once at most.
    Calibration calibration(matchset, ui);
    const std::string table = MatchTableText(matchset, calibration, ',');
    Check(ui.Asked <= 2);
    const bool plainNames = std::none_of(gelFiles.begin(), gelFiles.end(), [](const std::string& name) {
        return name.find('\n') != std::string::npos;
    });
    Check(!plainNames || std::count(table.begin(), table.end(), '\n') == 2 + matchset.RowCount);

    // Every row's first spot leaves it and comes back into a free row.
    for (int32_t row = matchset.LandmarkCount + 1; row <= std::min<int32_t>(matchset.RowCount, 50);
         ++row) {
        for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
            const int32_t spot = matchset.Table.Item(row, image);
            if (spot == 0) {
                continue;
            }
            Check(FindRow(matchset, image, spot) <= row);
            ReplaceSpotInRows(matchset, image, spot, 0);
            const int32_t free = FreeRow(matchset);
            if (free > 0) {
                Check(free > matchset.LandmarkCount && free <= matchset.RowCount);
                matchset.Table.Item(free, image) = static_cast<uint16_t>(spot);
                RefreshStatus(matchset, image, spot);
                Check(matchset.Status(image, spot) == Unpaired ||
                      matchset.Status(image, spot) == Paired);
            }
            break;
        }
    }
    CheckSound(matchset);
    return 0;
}
