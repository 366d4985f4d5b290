#pragma once

// The analysis of a gel lives beside its bitmap in two companion files: the segmentation
// file (binary: dates, comment, spot table, detection parameters, geometry and the label
// map) and the spot list (tab-separated text for spreadsheets and statistics programs).
//
// Segmentation file, current format "SEG1.01a", little-endian, byte offsets:
//      0  magic, 8 characters          8  CreationDate (double)   16  LastChange (double)
//     24  Comment, 200 bytes         224  the five 16-bit spot rows, 1500 entries each
//  15224  the six single rows       51224  QuantParams (10 x 16 bit)
//  51244  Geometry (10 singles)     51284  label map: H rows of W signed 16-bit numbers,
//                                          the bottom row of the image first
// The older format "SEG1.00d" (read only) keeps its dates as day.month.year strings and its
// comment after the tables; it is converted on reading and written back in the current form.
// The width and height come from the bitmap; the file does not store them, so its size
// tells whether it belongs to the image at all.

#include <cstdint>
#include <span>
#include <string>

#include "core/Arrays.h"
#include "core/BinaryFile.h"
#include "core/SpotTable.h"
#include "document/GelDocument.h"

namespace gelmira {

class MarkerScale;

constexpr std::ptrdiff_t SegHeaderSize = 51284;     // bytes before the label map
constexpr std::ptrdiff_t PasSegHeaderSize = 51301;  // the same in the older format

// The companion files of an image: the three-character extension of the caption ("bmp")
// is replaced by "SEG" and "TXT"; a caption without one gets ".SEG" and ".TXT" appended.
std::string SegFileName(const std::string& caption);
std::string SpotListFileName(const std::string& caption);

// Everything a segmentation file holds, read and checked before any of it reaches a
// document.
struct SegAnalysis {
    double CreationDate = 0.0;
    double LastChange = 0.0;
    std::array<char, CommentSize> Comment{};  // always zero-terminated inside
    TSpotTable Spots;
    TQuantParams QuantParams{};
    TGeometry Geometry{};
    TWordArray Labels;       // the image's size
    bool OldFormat = false;  // read from a "SEG1.00d" file
};

enum class SegStatus {
    Loaded,        // `analysis` holds the file's analysis
    Missing,       // there is no file, or it cannot be opened
    UnknownMagic,  // not a segmentation file of a format we know
    Refused,       // damaged or not of this image; Reason says why
};

struct SegReadResult {
    SegStatus Status = SegStatus::Missing;
    std::string Reason;  // message key when Refused
};

// Reads the segmentation file `path` of an image of `width` x `height` pixels. The whole
// file is checked before anything is handed out: its size must be exactly what the format
// and the image size give; dates and floats must be finite (dates between the years 1 and
// 9999), old-format date strings valid day.month.year dates; reference points of existing
// spots and the analysed region must lie inside the image; the label map may hold spot
// numbers up to 1500 (read as signed: 0 and every negative value are background, -2 marks
// removed spots). A refused file leaves `analysis` in an unspecified state. When RegionSet
// is 0 the region maximum becomes the image size minus one, as for a new analysis.
SegReadResult ReadSegFile(const std::string& path, int32_t width, int32_t height,
                          SegAnalysis& analysis);

// Writes the document's analysis in the current format. Values a file must not hold (a
// non-finite float, a region or reference point outside the image, a date out of range)
// are written as the nearest sound value, so that every written file can be read again.
bool WriteSegFile(BinaryFile& file, const GelDocument& document);

// The spot list: the header line, then one line per existing spot 1..SpotCount with
// number, x, y, flag, area, intensity, quality, pI and molecular weight, TAB-separated,
// CR LF line ends, decimal commas.
std::string SpotListText(const GelDocument& document);
// Its header and the line of one existing spot, both without the line end; `scale` holds
// the markers of `document`.
inline constexpr const char* SpotListHeader = "Spot #\tx\ty\tflg\tArea\tInten\tQuality\tPI\tMol.Wgt.";
std::string SpotListLine(const GelDocument& document, const MarkerScale& scale, int32_t spot);
bool WriteSpotList(BinaryFile& file, const GelDocument& document);

// A spot-list number: fixed-point with `decimals` decimals, a comma for the decimal point,
// no exponent and no thousands separators. A value that is not finite is written as 0; a
// value that rounds to zero is written without a sign.
std::string SpotListNumber(float value, int decimals);

}  // namespace gelmira
