/*
 * Reads and writes the binary segmentation file of a gel and builds its tab-separated spot list.
 * ReadSegFile reads the 8-byte magic to pick one of the two layouts and demands an exact file size
 * of header plus two bytes per pixel. It then passes the header to ParseHeader, which copies
 * dates, comment, spot table, QuantParams and geometry into a SegAnalysis and checks them; only
 * after that is the label map read and its largest number tested. WriteSegFile always writes the
 * current layout: it replaces unsound dates with today, clamps reference points and region into
 * the image, writes non-finite floats as 0, and then appends the label map through WriteLabels.
 * SpotListText formats each existing spot with SpotListLine and SpotListNumber.
 */
#include "document/SegFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/Dates.h"
#include "core/Paths.h"
#include "document/Measurements.h"

namespace gelmira {

namespace {

// The only two signatures accepted at offset 0; any other 8 bytes make ReadSegFile answer
// UnknownMagic.
constexpr std::string_view CurrentMagic = "SEG1.01a";
constexpr std::string_view OlderMagic = "SEG1.00d";
constexpr std::ptrdiff_t MagicSize = 8;

// Where the blocks before the label map start in the two formats.
struct SegLayout {
    std::ptrdiff_t Comment;
    std::ptrdiff_t WordRows;
    std::ptrdiff_t FloatRows;
    std::ptrdiff_t QuantParams;
    std::ptrdiff_t Geometry;
    std::ptrdiff_t LabelMap;
};
// The offsets follow from the row sizes: 224 + 5 × 3000 = 15224 for the float rows, 15224 + 6 ×
// 6000 = 51224 for QuantParams, plus 20 bytes gives 51244, plus 40 gives 51284, which is
// SegHeaderSize.
constexpr SegLayout CurrentLayout{24, 224, 15224, 51224, 51244, SegHeaderSize};
// The older format's dates are length-prefixed strings at 8 and 19; an unused third string
// of the same kind sits at 51090.
constexpr SegLayout OlderLayout{51101, 30, 15030, 51030, 51050, PasSegHeaderSize};
constexpr std::ptrdiff_t OlderCreationDate = 8;
constexpr std::ptrdiff_t OlderLastChange = 19;

// One stored row is 1500 entries: 3000 bytes for a 16-bit row and 6000 bytes for a float row.
constexpr std::ptrdiff_t WordRowBytes = MaxSpots * std::ptrdiff_t{sizeof(int16_t)};
constexpr std::ptrdiff_t FloatRowBytes = MaxSpots * std::ptrdiff_t{sizeof(float)};

// Each table row is stored as its entries 1..1500; entry 0 is not in the file.
template <typename T>
void ReadRow(const uint8_t* at, SpotRow<T>& row) {
    // Entry 0 of the row is left as it was.
    std::memcpy(&row[1], at, MaxSpots * sizeof(T));
}

template <typename T>
T ReadValue(const uint8_t* at) {
    // Copied through memcpy because offsets such as 8 or 51050 need not suit the alignment of T.
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// The word rows, then the float rows, in table order.
void ReadTable(const uint8_t* words, const uint8_t* floats, TSpotTable& spots) {
    ReadRow(words, spots.SpotX);
    ReadRow(words + WordRowBytes, spots.SpotY);
    ReadRow(words + 2 * WordRowBytes, spots.SpotFlag);
    ReadRow(words + 3 * WordRowBytes, spots.SpotPrint);
    ReadRow(words + 4 * WordRowBytes, spots.SpotCalib);
    ReadRow(floats, spots.SpotArea);
    ReadRow(floats + FloatRowBytes, spots.SpotInten);
    ReadRow(floats + 2 * FloatRowBytes, spots.SpotMinOD);
    ReadRow(floats + 3 * FloatRowBytes, spots.SpotMaxOD);
    ReadRow(floats + 4 * FloatRowBytes, spots.SpotPI);
    ReadRow(floats + 5 * FloatRowBytes, spots.SpotMW);
}

// A comment that fills all 200 bytes loses its last character to the terminator; the bytes
// after a terminator are kept as they are, so that a file is written back unchanged.
void TerminateComment(std::array<char, CommentSize>& comment) {
    // Only when none of the 200 bytes is zero is the last one overwritten.
    if (std::memchr(comment.data(), '\0', comment.size()) == nullptr) {
        comment.back() = '\0';
    }
}

// Day counts of 1 January of the year 1 and of the day after 31 December 9999: beyond
// them no calendar shows a date, and day counts are converted to whole numbers.
double FirstDay() {
    // SoundDate accepts day counts from this one up to, but not including, EndDay.
    return DateFromCivil(CivilDate{1, 1, 1});
}
double EndDay() {
    return DateFromCivil(CivilDate{9999, 12, 31}) + 1.0;
}
bool SoundDate(double date) {
    return std::isfinite(date) && date >= FirstDay() && date < EndDay();
}

// A number of `minDigits`..`maxDigits` decimal digits and nothing else.
bool ParseDigits(std::string_view text, int minDigits, int maxDigits, int& value) {
    // Empty text, too many digits, or any sign or space is refused, so from_chars sees at most 4
    // digits and always fits an int.
    if (text.size() < static_cast<std::size_t>(minDigits) ||
        text.size() > static_cast<std::size_t>(maxDigits) ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return true;
}

// An older file's date: a length byte and up to 10 characters "dd.mm.yyyy".
bool ParseDateString(const uint8_t* at, double& date) {
    // The length byte counts the characters that follow; "5.3.1998" has length 8, and anything
    // above 10 is refused.
    const int length = at[0];
    if (length > 10) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(at + 1),
                                static_cast<std::size_t>(length));
    // For "05.03.1998", first is 2 and second is 5, so day "05", month "03" and year "1998" are
    // parsed. A third dot leaves "." in the year text, and ParseDigits refuses it.
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    CivilDate civil;
    if (!ParseDigits(text.substr(0, first), 1, 2, civil.Day) ||
        !ParseDigits(text.substr(first + 1, second - first - 1), 1, 2, civil.Month) ||
        !ParseDigits(text.substr(second + 1), 4, 4, civil.Year) || !IsValidCivil(civil)) {
        return false;
    }
    date = DateFromCivil(civil);
    return true;
}

template <typename T>
bool AllFinite(const SpotRow<T>& row) {
    // Starts at entry 1, because entry 0 is never read from the file.
    return std::all_of(row.begin() + 1, row.end(), [](T value) { return std::isfinite(value); });
}

// Only the float rows and the geometry are checked; the word rows cannot hold non-finite values.
bool AllFinite(const TSpotTable& spots, const TGeometry& geometry) {
    return AllFinite(spots.SpotArea) && AllFinite(spots.SpotInten) && AllFinite(spots.SpotMinOD) &&
           AllFinite(spots.SpotMaxOD) && AllFinite(spots.SpotPI) && AllFinite(spots.SpotMW) &&
           std::all_of(geometry.begin(), geometry.end(),
                       [](float value) { return std::isfinite(value); });
}

bool InRange(float value, int32_t last) {
    // With width 640 a region x must lie in 0..639.
    return value >= 0.0f && value <= static_cast<float>(last);
}

// Reference points of existing spots are 1-based pixels; the region is 0-based.
bool InsideImage(const TSpotTable& spots, const TGeometry& geometry, int32_t width,
                 int32_t height) {
    // Only spots with SpotX above 0 exist; for them x must be 1..width and y 1..height.
    for (int spot = 1; spot <= MaxSpots; ++spot) {
        if (spots.SpotX[spot] > 0 &&
            (spots.SpotX[spot] > width || spots.SpotY[spot] < 1 || spots.SpotY[spot] > height)) {
            return false;
        }
    }
    return InRange(geometry[RegionX0], width - 1) && InRange(geometry[RegionX1], width - 1) &&
           InRange(geometry[RegionY0], height - 1) && InRange(geometry[RegionY1], height - 1);
}

// Reads everything before the label map and checks it. Returns the message key of the
// reason when the file is refused.
std::string ParseHeader(std::span<const uint8_t> header, bool older, int32_t width, int32_t height,
                        SegAnalysis& analysis) {
    const SegLayout& layout = older ? OlderLayout : CurrentLayout;
    const uint8_t* bytes = header.data();
    analysis.OldFormat = older;
    // Older files store dates as strings at 8 and 19; current files store doubles at 8 and 16.
    if (older) {
        if (!ParseDateString(bytes + OlderCreationDate, analysis.CreationDate) ||
            !ParseDateString(bytes + OlderLastChange, analysis.LastChange)) {
            return "SegDatumUngültig";
        }
    } else {
        analysis.CreationDate = ReadValue<double>(bytes + MagicSize);
        analysis.LastChange = ReadValue<double>(bytes + MagicSize + 8);
    }
    // All 200 bytes are copied, including any after the terminator, so that writing the file back
    // reproduces them.
    std::memcpy(analysis.Comment.data(), bytes + layout.Comment, CommentSize);
    TerminateComment(analysis.Comment);
    ReadTable(bytes + layout.WordRows, bytes + layout.FloatRows, analysis.Spots);
    std::memcpy(analysis.QuantParams.data(), bytes + layout.QuantParams,
                sizeof(analysis.QuantParams));
    std::memcpy(analysis.Geometry.data(), bytes + layout.Geometry, sizeof(analysis.Geometry));
    // X1 and Y1 are replaced before the finiteness check, so whatever the file holds there cannot
    // refuse a file whose region is not set.
    if (analysis.QuantParams[RegionSet] == 0) {
        analysis.Geometry[RegionY1] = static_cast<float>(height - 1);
        analysis.Geometry[RegionX1] = static_cast<float>(width - 1);
    }

    // Numbers are checked before positions; the first failing check decides the message key.
    if (!SoundDate(analysis.CreationDate) || !SoundDate(analysis.LastChange) ||
        !AllFinite(analysis.Spots, analysis.Geometry)) {
        return "SegZahlUngültig";
    }
    if (!InsideImage(analysis.Spots, analysis.Geometry, width, height)) {
        return "SegPunktAußerhalb";
    }
    return {};
}

SegReadResult Refused(std::string reason) {
    return SegReadResult{SegStatus::Refused, std::move(reason)};
}

template <typename T>
void WriteValue(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

template <typename T>
void WriteRow(uint8_t* at, const SpotRow<T>& row) {
    std::memcpy(at, &row[1], MaxSpots * sizeof(T));
}

// A non-finite value is written as 0 so that the reader's AllFinite accepts the file again.
void WriteFloatRow(uint8_t* at, const SpotRow<float>& row) {
    for (int spot = 1; spot <= MaxSpots; ++spot) {
        const float value = std::isfinite(row[spot]) ? row[spot] : 0.0f;
        WriteValue(at + (spot - 1) * std::ptrdiff_t{sizeof(float)}, value);
    }
}

// NaN and negative values become 0, and values above `last` become `last`; with width 640, 700
// becomes 639.
float ClampedRegion(float value, int32_t last) {
    if (!std::isfinite(value) || value < 0.0f) {
        return 0.0f;
    }
    return std::min(value, static_cast<float>(last));
}

// The label map as it stands, or, should a number above 1500 ever be in it, with such
// numbers written as background, block by block.
bool WriteLabels(BinaryFile& file, const TWordArray& labels) {
    const std::ptrdiff_t count = labels.Count();
    // When no number exceeds 1500, the map is written in one piece.
    if (LargestSpotNumber(labels) <= MaxSpots) {
        return labels.WriteTo(file, count);
    }
    // Blocks of 16384 words keep the buffer at 32 KiB, whatever the image size.
    constexpr std::ptrdiff_t BlockWords = 16384;
    std::vector<uint16_t> block(BlockWords);
    for (std::ptrdiff_t start = 0; start < count; start += BlockWords) {
        const std::ptrdiff_t words = std::min(BlockWords, count - start);
        for (std::ptrdiff_t i = 0; i < words; ++i) {
            const uint16_t label = labels.Data[start + i];
            // The label is compared as signed: 2000 becomes 0, while 0xFFFE is -2, so it stays and
            // removed spots keep their mark.
            block[i] = static_cast<int16_t>(label) > MaxSpots ? 0 : label;
        }
        if (!file.BlockWrite(block.data(), static_cast<std::size_t>(words) * sizeof(uint16_t))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SegFileName(const std::string& caption) {
    return CompanionFileName(caption, "SEG");
}

std::string SpotListFileName(const std::string& caption) {
    return CompanionFileName(caption, "TXT");
}

SegReadResult ReadSegFile(const std::string& path, int32_t width, int32_t height,
                          SegAnalysis& analysis) {
    std::error_code error;
    // A path that is absent or not a regular file is Missing rather than Refused.
    if (!std::filesystem::is_regular_file(path, error)) {
        return SegReadResult{SegStatus::Missing, {}};
    }
    StdioFile file;
    if (!file.Open(path, StdioFile::Mode::Read)) {
        return SegReadResult{SegStatus::Missing, {}};
    }
    const long long size = file.Size();
    std::vector<uint8_t> header(MagicSize);
    // The file must hold at least the magic before its 8 bytes are read.
    if (size < MagicSize || !file.BlockRead(header.data(), header.size())) {
        return Refused("SegGrößeFalsch");
    }
    const std::string_view magic(reinterpret_cast<const char*>(header.data()), MagicSize);
    const bool older = magic == OlderMagic;
    if (!older && magic != CurrentMagic) {
        return SegReadResult{SegStatus::UnknownMagic, {}};
    }

    // The size decides first, so that nothing is read past the end of a short file and no
    // label map larger than the file is allocated.
    const std::ptrdiff_t headerSize = older ? PasSegHeaderSize : SegHeaderSize;
    // The product is taken in long long so that large images do not overflow. For 640 × 480 =
    // 307200 labels, a current file must be 51284 + 614400 = 665684 bytes.
    const long long labelCount = static_cast<long long>(width) * height;
    if (size != headerSize + 2 * labelCount) {
        return Refused("SegGrößeFalsch");
    }
    // Resizing keeps the magic already read; the read continues from byte 8.
    header.resize(static_cast<std::size_t>(headerSize));
    if (!file.BlockRead(header.data() + MagicSize, header.size() - MagicSize)) {
        return Refused("SegGrößeFalsch");
    }
    // ParseHeader fills `analysis` even when it refuses, which is why a refused file leaves it
    // unspecified.
    if (std::string reason = ParseHeader(header, older, width, height, analysis); !reason.empty()) {
        return Refused(std::move(reason));
    }
    // The array is sized to the image before ReadFrom fills labelCount words.
    analysis.Labels.Init(width, height);
    if (!analysis.Labels.ReadFrom(file, labelCount)) {
        // The file shrank after its size was taken.
        return Refused("SegGrößeFalsch");
    }
    // Only checked after the whole map is read; negative values pass, as background and removed
    // marks.
    if (LargestSpotNumber(analysis.Labels) > MaxSpots) {
        return Refused("SegNummerUngültig");
    }
    return SegReadResult{SegStatus::Loaded, {}};
}

bool WriteSegFile(BinaryFile& file, const GelDocument& document) {
    const int32_t width = document.ImgWidth();
    const int32_t height = document.ImgHeight();
    std::vector<uint8_t> header(SegHeaderSize, 0);
    uint8_t* bytes = header.data();
    std::memcpy(bytes, CurrentMagic.data(), MagicSize);
    // Today replaces any date that SoundDate rejects, so every written date can be read again.
    const double today = Today();
    WriteValue(bytes + MagicSize, SoundDate(document.CreationDate) ? document.CreationDate : today);
    WriteValue(bytes + MagicSize + 8, SoundDate(document.LastChange) ? document.LastChange : today);
    std::array<char, CommentSize> comment = document.Comment;
    TerminateComment(comment);
    std::memcpy(bytes + CurrentLayout.Comment, comment.data(), CommentSize);

    // A copy, so the document keeps its own values. Only existing spots are clamped: SpotX 700
    // with width 640 becomes 640, and SpotY 0 becomes 1.
    TSpotTable spots = document.Spots;
    for (int spot = 1; spot <= MaxSpots; ++spot) {
        if (spots.SpotX[spot] > 0) {
            // SpotX is already above 0 here, so only the upper bound is needed.
            spots.SpotX[spot] = static_cast<int16_t>(std::min<int32_t>(spots.SpotX[spot], width));
            spots.SpotY[spot] =
                static_cast<int16_t>(std::clamp<int32_t>(spots.SpotY[spot], 1, height));
        }
    }
    uint8_t* words = bytes + CurrentLayout.WordRows;
    WriteRow(words, spots.SpotX);
    WriteRow(words + WordRowBytes, spots.SpotY);
    WriteRow(words + 2 * WordRowBytes, spots.SpotFlag);
    WriteRow(words + 3 * WordRowBytes, spots.SpotPrint);
    WriteRow(words + 4 * WordRowBytes, spots.SpotCalib);
    uint8_t* floats = bytes + CurrentLayout.FloatRows;
    WriteFloatRow(floats, spots.SpotArea);
    WriteFloatRow(floats + FloatRowBytes, spots.SpotInten);
    WriteFloatRow(floats + 2 * FloatRowBytes, spots.SpotMinOD);
    WriteFloatRow(floats + 3 * FloatRowBytes, spots.SpotMaxOD);
    WriteFloatRow(floats + 4 * FloatRowBytes, spots.SpotPI);
    WriteFloatRow(floats + 5 * FloatRowBytes, spots.SpotMW);

    std::memcpy(bytes + CurrentLayout.QuantParams, document.QuantParams.data(),
                sizeof(document.QuantParams));
    // All ten values first lose any non-finite entry; then the four region values are clamped into
    // the image.
    TGeometry geometry = document.Geometry;
    for (float& value : geometry) {
        value = std::isfinite(value) ? value : 0.0f;
    }
    geometry[RegionX0] = ClampedRegion(geometry[RegionX0], width - 1);
    geometry[RegionX1] = ClampedRegion(geometry[RegionX1], width - 1);
    geometry[RegionY0] = ClampedRegion(geometry[RegionY0], height - 1);
    geometry[RegionY1] = ClampedRegion(geometry[RegionY1], height - 1);
    std::memcpy(bytes + CurrentLayout.Geometry, geometry.data(), sizeof(geometry));

    // The header goes first; if it fails, `&&` skips the label map.
    return file.BlockWrite(header.data(), header.size()) && WriteLabels(file, document.Labels);
}

std::string SpotListNumber(float value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    // A float has at most 39 digits before the point.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    // If to_chars fails, the text is empty.
    std::string text(buffer, error == std::errc{} ? end : buffer);
    // "-0.00" from -0.004 with 2 decimals loses its sign. "-0.5" keeps it, because '5' is not
    // among "-0.".
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    // "12.35" becomes "12,35".
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string SpotListLine(const GelDocument& document, const MarkerScale& scale, int32_t spot) {
    // x and y are the stored 1-based values, without the shift that SpotInfoValues applies.
    std::string line = std::to_string(spot);
    line += '\t';
    line += std::to_string(document.Spots.SpotX[spot]);
    line += '\t';
    line += std::to_string(document.Spots.SpotY[spot]);
    line += '\t';
    line += std::to_string(document.Spots.SpotFlag[spot]);
    line += '\t';
    line += SpotListNumber(document.Spots.SpotArea[spot], 2);
    line += '\t';
    line += SpotListNumber(document.Spots.SpotInten[spot], 2);
    line += '\t';
    line += SpotListNumber(Guete(document, spot), 2);
    line += '\t';
    line += SpotListNumber(scale.PI(spot), 1);
    line += '\t';
    line += SpotListNumber(scale.MG(spot), 1);
    return line;
}

std::string SpotListText(const GelDocument& document) {
    std::string text = SpotListHeader;
    text += "\r\n";
    // The scale is built once and used for every line.
    const MarkerScale scale(document);
    // Capped at 1500 so that a larger SpotCount never reads past the table.
    for (int spot = 1; spot <= std::min<int32_t>(document.SpotCount, MaxSpots); ++spot) {
        if (document.Spots.SpotX[spot] > 0) {
            text += SpotListLine(document, scale, spot);
            text += "\r\n";
        }
    }
    return text;
}

bool WriteSpotList(BinaryFile& file, const GelDocument& document) {
    const std::string text = SpotListText(document);
    return file.BlockWrite(text.data(), text.size());
}

}  // namespace gelmira
