#pragma once

// The matchset file ("mat"): binary, little-endian, no padding, always 752633 bytes.
//
//      offset  size    content
//           0       9  length byte 8 and "MAT1.01a"
//           9  300000  Table, the word array's memory order: gel 10's 15000 rows first,
//                      gel 1's last; (row r, gel i) at element (10 - i) * 15000 + r - 1
//      300009  150000  SpotData; (gel i, attribute a, spot s) at (s-1)*50 + (a-1)*10 + i-1
//      450009  300000  the first 75000 floats of SpotValues (spots 1..1250 only);
//                      (gel i, attribute a, spot s) at (s-1)*60 + (a-1)*10 + i-1
//      750009      20  SpotCounts, ten signed 16-bit numbers, gel 1 first
//      750029      40  Spare, kept as read
//      750069       2  RowCount, signed 16-bit
//      750071       2  LandmarkCount, signed 16-bit
//      750073    2560  ten name slots of 256 bytes: a length byte and the gel's full path;
//                      the bytes after the name are written as 0 and read as nothing
//
// The values of spots 1251..1500 do not fit: they are lost on every save and reload.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/BinaryFile.h"
#include "matching/Matchset.h"

namespace gelmira {

constexpr std::ptrdiff_t MatchFileSize = 752633;
constexpr std::ptrdiff_t MatchHeaderSize = 9;
// The longest gel path a name slot holds, in bytes.
constexpr std::size_t MatchNameCapacity = 255;
// The spots whose SpotValues the file holds.
constexpr int32_t StoredValueSpots = 1250;

// The header: the segmentation file's tag "SEG1.01a" with "MAT" for its first three
// characters, after its length byte.
std::string_view MatchFileHeader();

enum class MatchReadStatus {
    Loaded,
    Missing,      // there is no file, or it cannot be opened
    WrongHeader,  // the first nine bytes are not the header: not a matchset file
    Refused,      // damaged; Reason says why
};

struct MatchReadResult {
    MatchReadStatus Status = MatchReadStatus::Missing;
    std::string Reason;  // message key when Refused
};

// Reads a matchset file from its bytes. Everything is checked before anything is handed
// out: the header, the size, the table's spot numbers (0..1500), the statuses (0..4), the
// spot counts (0..1500), RowCount and LandmarkCount (0..15000, no more landmarks than
// rows), and the names (no zero byte in a name, no gel named twice). When Loaded,
// `matchset` holds the file's Table, SpotData, SpotValues (spots 1251..1500 zero),
// SpotCounts, Spare, RowCount and LandmarkCount, and `gelFiles` the names of the filled
// slots in slot order; empty slots are skipped. Nothing else of `matchset` is touched, and
// after any other result nothing at all.
MatchReadResult ParseMatchFile(std::string_view bytes, MatchType& matchset,
                               std::vector<std::string>& gelFiles);
// The same for the file at `path`; a longer file is not read beyond its first bytes.
MatchReadResult ReadMatchFile(const std::string& path, MatchType& matchset,
                              std::vector<std::string>& gelFiles);

// Writes the matchset with `gelFiles` (at most ten, each at most MatchNameCapacity bytes,
// which the caller has checked: anything longer fails the write) in the name slots.
bool WriteMatchFile(BinaryFile& file, const MatchType& matchset,
                    const std::vector<std::string>& gelFiles);

}  // namespace gelmira
