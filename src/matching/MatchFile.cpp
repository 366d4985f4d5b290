/*
 * Reads and writes the fixed-layout matchset file. The offsets are derived from the array sizes
 * and tied to MatchFileSize by a static assertion, so a changed dimension stops the build.
 * ParseMatchFile checks everything into local copies and moves them into the matchset only after
 * the last check passes; ReadMatchFile reads at most one byte past the file size and hands the
 * bytes on. WriteMatchFile writes the same sections in the same order.
 */
#include "matching/MatchFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

namespace gelmira {

namespace {

constexpr std::ptrdiff_t TableCount = std::ptrdiff_t{MaxMatchRows} * MaxMatchImages;
constexpr std::ptrdiff_t SpotDataCount = std::ptrdiff_t{MaxMatchImages} * DataStatus * MaxSpots;
constexpr std::ptrdiff_t StoredValueCount =
    std::ptrdiff_t{MaxMatchImages} * ValueMW * StoredValueSpots;

constexpr std::ptrdiff_t TableOffset = MatchHeaderSize;
// Each offset is the previous one plus its section's bytes, 2 per word and 4 per float, giving the
// layout listed in the header.
constexpr std::ptrdiff_t SpotDataOffset = TableOffset + 2 * TableCount;
constexpr std::ptrdiff_t SpotValuesOffset = SpotDataOffset + 2 * SpotDataCount;
constexpr std::ptrdiff_t SpotCountsOffset = SpotValuesOffset + 4 * StoredValueCount;
constexpr std::ptrdiff_t SpareOffset = SpotCountsOffset + 2 * MaxMatchImages;
constexpr std::ptrdiff_t RowCountOffset = SpareOffset + 40;
constexpr std::ptrdiff_t LandmarkCountOffset = RowCountOffset + 2;
constexpr std::ptrdiff_t NamesOffset = LandmarkCountOffset + 2;
constexpr std::ptrdiff_t NameSlotSize = MatchNameCapacity + 1;
static_assert(NamesOffset + MaxMatchImages * NameSlotSize == MatchFileSize);

// One more character for the terminating zero, which is never written or compared.
constexpr char Header[MatchHeaderSize + 1] = "\x08MAT1.01a";

MatchReadResult Refused(std::string reason) {
    return {MatchReadStatus::Refused, std::move(reason)};
}

int16_t ReadInt16(std::string_view bytes, std::ptrdiff_t at) {
    int16_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

bool InRange(int32_t value, int32_t lowest, int32_t highest) {
    return value >= lowest && value <= highest;
}

}  // namespace

std::string_view MatchFileHeader() {
    return {Header, MatchHeaderSize};
}

MatchReadResult ParseMatchFile(std::string_view bytes, MatchType& matchset,
                               std::vector<std::string>& gelFiles) {
    // The header is judged before the size, so a file of another kind is WrongHeader whatever its
    // length; a shorter input gives a shorter, unequal view.
    if (bytes.substr(0, MatchHeaderSize) != MatchFileHeader()) {
        return {MatchReadStatus::WrongHeader, {}};
    }
    if (static_cast<std::ptrdiff_t>(bytes.size()) != MatchFileSize) {
        return Refused("MatchGrößeFalsch");
    }

    const int16_t rowCount = ReadInt16(bytes, RowCountOffset);
    const int16_t landmarkCount = ReadInt16(bytes, LandmarkCountOffset);
    // Example: RowCount 5 with LandmarkCount 6 is refused, as is any negative count.
    if (!InRange(rowCount, 0, MaxMatchRows) || !InRange(landmarkCount, 0, rowCount)) {
        return Refused("MatchZeilenUngültig");
    }
    std::array<int16_t, MaxMatchImages> spotCounts{};
    std::memcpy(spotCounts.data(), bytes.data() + SpotCountsOffset, sizeof spotCounts);
    if (!std::all_of(spotCounts.begin(), spotCounts.end(),
                     [](int16_t count) { return InRange(count, 0, MaxSpots); })) {
        return Refused("MatchSpotzahlUngültig");
    }

    // The names: filled slots in slot order. A zero byte would end the path early when it
    // is opened, and a gel named twice would be two documents of one file.
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (int slot = 0; slot < MaxMatchImages; ++slot) {
        const std::ptrdiff_t at = NamesOffset + slot * NameSlotSize;
        // Read as unsigned, so a length is at most 255 and the name ends inside its 256-byte slot;
        // the size check above keeps every slot within `bytes`.
        const auto length = static_cast<uint8_t>(bytes[at]);
        if (length == 0) {
            continue;
        }
        std::string name(bytes.substr(at + 1, length));
        if (name.find('\0') != std::string::npos) {
            return Refused("MatchBildnameUngültig");
        }
        if (!seen.insert(name).second) {
            return Refused("MatchBildDoppelt");
        }
        names.push_back(std::move(name));
    }

    TWordArray table;
    table.Init(MaxMatchRows, MaxMatchImages);
    std::memcpy(table.Data.get(), bytes.data() + TableOffset, 2 * TableCount);
    if (*std::max_element(table.Data.get(), table.Data.get() + TableCount) > MaxSpots) {
        return Refused("MatchSpotnummerUngültig");
    }
    TWordCube spotData;
    spotData.Init(MaxMatchImages, DataStatus, MaxSpots);
    std::memcpy(spotData.Data.get(), bytes.data() + SpotDataOffset, 2 * SpotDataCount);
    for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
        for (int32_t image = 1; image <= MaxMatchImages; ++image) {
            // Only the status attribute is checked; the other SpotData attributes are taken as
            // stored.
            if (spotData.Item(image, DataStatus, spot) > Paired) {
                return Refused("MatchStatusUngültig");
            }
        }
    }
    TRealCube spotValues;
    spotValues.Init(MaxMatchImages, ValueMW, MaxSpots);
    // Only the first StoredValueCount floats are copied; since the spot number varies slowest,
    // these are the values of spots 1..StoredValueSpots.
    std::memcpy(spotValues.Data.get(), bytes.data() + SpotValuesOffset, 4 * StoredValueCount);

    // Moved in only after the last check, so a refused file leaves `matchset` and `gelFiles` as
    // they were.
    matchset.Table = std::move(table);
    matchset.SpotData = std::move(spotData);
    matchset.SpotValues = std::move(spotValues);
    matchset.SpotCounts = spotCounts;
    std::memcpy(matchset.Spare.data(), bytes.data() + SpareOffset, matchset.Spare.size());
    matchset.RowCount = rowCount;
    matchset.LandmarkCount = landmarkCount;
    gelFiles = std::move(names);
    return {MatchReadStatus::Loaded, {}};
}

MatchReadResult ReadMatchFile(const std::string& path, MatchType& matchset,
                              std::vector<std::string>& gelFiles) {
    std::error_code error;
    // The error_code form does not throw; a directory or a path that cannot be examined also
    // counts as Missing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return {MatchReadStatus::Missing, {}};
    }
    StdioFile file;
    if (!file.Open(path, StdioFile::Mode::Read)) {
        return {MatchReadStatus::Missing, {}};
    }
    // One byte more than a matchset is enough to tell a longer file; the header is judged
    // first, on whatever the file holds of it.
    const long long size = file.Size();
    if (size < 0) {
        return {MatchReadStatus::Missing, {}};
    }
    // Example: a 1,000,000-byte file with the right header reads 752634 bytes and is then refused
    // for its size; a 5-byte file reads 5 and fails the header.
    std::string bytes(static_cast<std::size_t>(std::min<long long>(size, MatchFileSize + 1)), '\0');
    if (!file.BlockRead(bytes.data(), bytes.size())) {
        // The file shrank after its size was taken.
        return bytes.substr(0, MatchHeaderSize) == MatchFileHeader()
                   ? Refused("MatchGrößeFalsch")
                   : MatchReadResult{MatchReadStatus::WrongHeader, {}};
    }
    return ParseMatchFile(bytes, matchset, gelFiles);
}

bool WriteMatchFile(BinaryFile& file, const MatchType& matchset,
                    const std::vector<std::string>& gelFiles) {
    if (gelFiles.size() > static_cast<std::size_t>(MaxMatchImages)) {
        return false;
    }
    // Zero-filled, so empty slots and the bytes after each name are written as 0.
    std::string names(static_cast<std::size_t>(MaxMatchImages * NameSlotSize), '\0');
    for (std::size_t slot = 0; slot < gelFiles.size(); ++slot) {
        const std::string& name = gelFiles[slot];
        // All names are checked before the first byte is written, so a name that is too long
        // leaves the file untouched.
        if (name.size() > MatchNameCapacity) {
            return false;
        }
        names[slot * NameSlotSize] = static_cast<char>(name.size());
        std::memcpy(names.data() + slot * NameSlotSize + 1, name.data(), name.size());
    }
    // The && chain stops at the first failed write; the sections follow the order of the offsets
    // above.
    return file.BlockWrite(Header, MatchHeaderSize) && matchset.Table.WriteTo(file, TableCount) &&
           matchset.SpotData.WriteTo(file, SpotDataCount) &&
           matchset.SpotValues.WriteTo(file, StoredValueCount) &&
           file.BlockWrite(matchset.SpotCounts.data(), 2 * MaxMatchImages) &&
           file.BlockWrite(matchset.Spare.data(), matchset.Spare.size()) &&
           file.BlockWrite(&matchset.RowCount, 2) && file.BlockWrite(&matchset.LandmarkCount, 2) &&
           file.BlockWrite(names.data(), names.size());
}

}  // namespace gelmira
