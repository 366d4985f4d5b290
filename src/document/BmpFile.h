#pragma once

// Gel images on disk: uncompressed Windows bitmaps with 8 bits per pixel, rows stored
// bottom-up and padded to a multiple of 4 bytes, exactly as TByteArray keeps them in
// memory. A pixel's byte is its grey value (0 black, 255 white); the colour table of a
// file is not used, and the writer always stores the grey table.

#include <cstdint>
#include <span>
#include <string>

#include "core/Arrays.h"
#include "core/BinaryFile.h"

namespace gelmira {

constexpr int BmpFileHeaderSize = 14;
constexpr int BmpInfoHeaderSize = 40;
constexpr int BmpHeadersSize = BmpFileHeaderSize + BmpInfoHeaderSize;
// Where the written files keep their pixels: both headers and 256 colour-table entries.
constexpr int BmpPixelOffset = BmpHeadersSize + 4 * 256;

// What the headers of an accepted file say about its pixels.
struct BmpLayout {
    int32_t Width = 0;
    int32_t Height = 0;
    int64_t PixelOffset = 0;  // byte offset of the bottom row in the file
};

// Checks the first BmpHeadersSize bytes of a file of `fileSize` bytes. Returns an empty
// text and fills `layout` when the file is an image we can read, otherwise the message
// key that says why not ("BmpKeinBitmap", "BmpKopfUngültig", "BmpNicht8Bit",
// "BmpKomprimiert", "BmpKopfstehend", "BmpGrößeUngültig", "BmpFarbtabelle",
// "BmpAbgeschnitten"). The pixels must start after the headers ("BmpKopfUngültig" when
// they would overlap them) and after a colour table of 256 entries ("BmpFarbtabelle").
std::string CheckBmpHeaders(std::span<const uint8_t> headers, int64_t fileSize, BmpLayout& layout);

// Reads the bitmap at `path` into `raster`. Returns an empty text on success, otherwise
// the message key of the reason ("KannDateiNichtLesen" when the file cannot be read at
// all, or one of the keys of CheckBmpHeaders); `raster` is left as it was then. A valid
// file too large for the memory there is throws std::bad_alloc, `raster` unchanged.
std::string ReadBmp(const std::string& path, TByteArray& raster);

// Writes `raster` as a complete bitmap: file header, information header, grey colour
// table (entry i = i, i, i, 0) and the rows in memory order, pad bytes zero.
bool WriteBmp(BinaryFile& file, const TByteArray& raster);

// Writes `raster` to `path` through a temporary file, so a failure leaves an old file as
// it was.
bool SaveBmp(const std::string& path, const TByteArray& raster);

}  // namespace gelmira
