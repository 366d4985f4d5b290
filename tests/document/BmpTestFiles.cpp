/*
 * Builds 8-bit bitmap files with a grey colour table in memory for tests, and reads or writes
 * little-endian 16- and 32-bit fields in a byte string. MakeBmpBytes fills its header fields at
 * fixed offsets through PutU32 and PutU16.
 */
#include "document/BmpTestFiles.h"

namespace gelmira::testing {

std::string MakeBmpBytes(int width, int height, const std::function<uint8_t(int x, int row)>& grey,
                         uint8_t pad) {
    // Rows are padded to a multiple of four bytes: width 5 gives stride 8, so each row has three
    // pad bytes.
    const int stride = (width + 3) / 4 * 4;
    // 1078 is the 14-byte file header plus the 40-byte info header plus 256 four-byte table
    // entries; the pixel rows are appended after it.
    std::string bytes(1078, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, static_cast<uint32_t>(1078 + stride * height));
    PutU32(bytes, 10, 1078);
    PutU32(bytes, 14, 40);
    PutU32(bytes, 18, static_cast<uint32_t>(width));
    PutU32(bytes, 22, static_cast<uint32_t>(height));
    PutU16(bytes, 26, 1);
    PutU16(bytes, 28, 8);
    for (int i = 0; i < 256; ++i) {
        // Entry i gets equal blue, green and red bytes i, and its fourth byte stays 0, so pixel
        // value i is grey i.
        bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = static_cast<char>(i);
    }
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < stride; ++x) {
            // Columns from width up to stride are padding and get `pad`.
            bytes += static_cast<char>(x < width ? grey(x, row) : pad);
        }
    }
    return bytes;
}

uint32_t GetU32(const std::string& bytes, std::size_t at) {
    // Little-endian: the low 16 bits come first.
    return uint32_t{GetU16(bytes, at)} | uint32_t{GetU16(bytes, at + 2)} << 16;
}

uint16_t GetU16(const std::string& bytes, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

void PutU32(std::string& bytes, std::size_t at, uint32_t value) {
    PutU16(bytes, at, static_cast<uint16_t>(value));
    PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

void PutU16(std::string& bytes, std::size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace gelmira::testing
