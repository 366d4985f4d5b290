#pragma once

// Bitmaps built byte by byte for the tests, so every header field can be set on purpose.

#include <cstdint>
#include <functional>
#include <string>

namespace gelmira::testing {

// The bytes of an 8-bit bitmap as the program writes it: headers, grey table, rows
// bottom-up. `grey(x, row)` gives the pixel of 0-based column x in memory row `row`
// (row 0 is the bottom of the picture); `pad` fills the bytes after the last pixel.
std::string MakeBmpBytes(int width, int height, const std::function<uint8_t(int x, int row)>& grey,
                         uint8_t pad = 0);

uint32_t GetU32(const std::string& bytes, std::size_t at);
uint16_t GetU16(const std::string& bytes, std::size_t at);
void PutU32(std::string& bytes, std::size_t at, uint32_t value);
void PutU16(std::string& bytes, std::size_t at, uint16_t value);

}  // namespace gelmira::testing
