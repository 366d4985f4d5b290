/*
 * Reads and writes 8-bit uncompressed bitmaps whose pixel rows go straight into or out of a
 * TByteArray. CheckBmpHeaders validates the 54 header bytes against the file size and fills a
 * BmpLayout. ReadBmp reads those bytes, has them checked, then seeks to the pixel offset and reads
 * all rows in one block. WriteBmp emits both headers, a grey colour table and each row padded to
 * the raster's stride. SaveBmp runs it inside an AtomicFile that is opened, written and committed
 * in that order. Failures come back as message keys, an empty text meaning success.
 */
#include "document/BmpFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "core/AtomicFile.h"

namespace gelmira {

namespace {

constexpr int32_t MaxSide = 65535;  // the document keeps width and height in 16 bits

// Little-endian: the byte at `at` is the least significant. The caller must keep at + 3 inside the
// span; CheckBmpHeaders requires 54 bytes and reads no further than offset 49.
uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}
uint16_t ReadU16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
int32_t ReadI32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<int32_t>(ReadU32(bytes, at));
}

void PutU32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
void PutU16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

// Rows are padded to a multiple of 4 bytes, so width 5 gives (5 + 3) / 4 * 4 = 8. The 64-bit
// result keeps the later stride * height product from overflowing.
int64_t StrideOf(int32_t width) {
    return (int64_t{width} + 3) / 4 * 4;
}

}  // namespace

std::string CheckBmpHeaders(std::span<const uint8_t> headers, int64_t fileSize, BmpLayout& layout) {
    if (fileSize < BmpHeadersSize || headers.size() < BmpHeadersSize || headers[0] != 'B' ||
        headers[1] != 'M') {
        return "BmpKeinBitmap";
    }
    // Fixed offsets of the file header (10) and of the information header that follows it (14
    // onwards).
    const uint32_t pixelOffset = ReadU32(headers, 10);
    const uint32_t infoSize = ReadU32(headers, 14);
    const int32_t width = ReadI32(headers, 18);
    const int32_t height = ReadI32(headers, 22);
    const uint16_t planes = ReadU16(headers, 26);
    const uint16_t bitCount = ReadU16(headers, 28);
    const uint32_t compression = ReadU32(headers, 30);
    const uint32_t coloursUsed = ReadU32(headers, 46);

    // The order of the checks decides which key is reported when several apply.
    if (infoSize < BmpInfoHeaderSize || planes != 1) {
        return "BmpKopfUngültig";
    }
    if (bitCount != 8) {
        return "BmpNicht8Bit";
    }
    if (compression != 0) {
        return "BmpKomprimiert";
    }
    if (height < 0) {
        return "BmpKopfstehend";
    }
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        return "BmpGrößeUngültig";
    }
    if (coloursUsed != 0 && coloursUsed != 256) {
        return "BmpFarbtabelle";
    }
    // The pixels follow both headers and the 256 entries of the colour table; an offset
    // inside them would read header bytes as pixels.
    const int64_t tableStart = int64_t{BmpFileHeaderSize} + infoSize;
    if (pixelOffset < tableStart) {
        return "BmpKopfUngültig";
    }
    // Four bytes per table entry: with infoSize 40, tableStart is 54 and the pixels must start at
    // 1078 or later.
    if (pixelOffset < tableStart + 4 * 256) {
        return "BmpFarbtabelle";
    }
    // Both terms fit easily in 64 bits: at most 2^32 and 2^16 * 2^16.
    if (int64_t{pixelOffset} > fileSize ||
        int64_t{pixelOffset} + StrideOf(width) * height > fileSize) {
        return "BmpAbgeschnitten";
    }
    layout.Width = width;
    layout.Height = height;
    layout.PixelOffset = pixelOffset;
    return {};
}

std::string ReadBmp(const std::string& path, TByteArray& raster) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "KannDateiNichtLesen";
    }
    StdioFile file;
    if (!file.Open(path, StdioFile::Mode::Read)) {
        return "KannDateiNichtLesen";
    }
    const long long fileSize = file.Size();
    if (fileSize < 0) {
        return "KannDateiNichtLesen";
    }
    std::array<uint8_t, BmpHeadersSize> headers{};
    // A file shorter than the headers skips the read, and CheckBmpHeaders then reports
    // BmpKeinBitmap from fileSize alone.
    if (fileSize >= BmpHeadersSize && !file.BlockRead(headers.data(), headers.size())) {
        return "KannDateiNichtLesen";
    }
    BmpLayout layout;
    if (std::string reason = CheckBmpHeaders(headers, fileSize, layout); !reason.empty()) {
        return reason;
    }
    // The size is checked against the file above, so this allocation is bounded by it.
    TByteArray pixels;
    pixels.Init(layout.Width, layout.Height);
    if (!file.Seek(static_cast<long>(layout.PixelOffset)) ||
        !file.BlockRead(pixels.At(0), static_cast<std::size_t>(pixels.Size()))) {
        // The file shrank after its size was taken.
        return "BmpAbgeschnitten";
    }
    // The caller's raster is replaced only after every read has succeeded, so any failure leaves
    // it as it was.
    raster = std::move(pixels);
    return {};
}

bool WriteBmp(BinaryFile& file, const TByteArray& raster) {
    std::array<uint8_t, BmpPixelOffset> headers{};
    headers[0] = 'B';
    headers[1] = 'M';
    // The file-size field counts the headers, the colour table and raster.Size() bytes of rows.
    PutU32(&headers[2], static_cast<uint32_t>(BmpPixelOffset + raster.Size()));
    PutU32(&headers[10], BmpPixelOffset);
    PutU32(&headers[14], BmpInfoHeaderSize);
    PutU32(&headers[18], static_cast<uint32_t>(raster.Width));
    PutU32(&headers[22], static_cast<uint32_t>(raster.Height));
    PutU16(&headers[26], 1);
    PutU16(&headers[28], 8);
    // Compression, image size, resolutions and colour counts stay 0.
    for (int i = 0; i < 256; ++i) {
        // Entries start right after the 54 header bytes, and each entry's fourth byte stays 0.
        uint8_t* entry = &headers[BmpHeadersSize + 4 * i];
        entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(i);
    }
    if (!file.BlockWrite(headers.data(), headers.size())) {
        return false;
    }
    // Only the first Width bytes of this buffer are overwritten for each row, so the pad bytes
    // after them stay zero. Row k is taken from offset k * Stride.
    std::vector<uint8_t> row(static_cast<std::size_t>(raster.Stride), 0);
    for (int32_t k = 0; k < raster.Height; ++k) {
        const uint8_t* stored = raster.At(std::ptrdiff_t{k} * raster.Stride);
        std::copy(stored, stored + raster.Width, row.begin());
        if (!file.BlockWrite(row.data(), row.size())) {
            return false;
        }
    }
    return true;
}

bool SaveBmp(const std::string& path, const TByteArray& raster) {
    AtomicFile file;
    // Short-circuit evaluation: a failed Open skips the writing, and a failed write skips Commit,
    // so the old file is not replaced.
    return file.Open(path) && WriteBmp(file, raster) && file.Commit();
}

}  // namespace gelmira
