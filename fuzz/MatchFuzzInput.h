#pragma once

// How the matchset-file target turns a short input into a whole matchset file, and how the
// corpus maker turns a file back into such an input. A matchset file is 752633 bytes, most
// of them zero; the fields a mutation should reach most often (header, counts, spare bytes
// and names) lie at its end. So an input is
//
//   byte 0        the size: 1 cuts the file to (bytes 1..3) % 752633 bytes, 2 lengthens it
//                 by (bytes 1..3) % 4096 + 1 zero bytes, anything else keeps it whole
//   bytes 1..3    the number for the size, little-endian
//   4..12         the file's first 9 bytes (the header)
//   13..2636      the file's last 2624 bytes (spot counts, spare, row and landmark count,
//                 name slots); missing bytes are zero
//   then          any number of 5-byte patches of the 750000 bytes between: a 3-byte
//                 offset (little-endian, modulo 750000) and the 2 bytes to put there
//
// The bytes between start as zeros.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace gelmira::fuzz {

constexpr std::size_t MatchWholeSize = 752633;
constexpr std::size_t MatchHeadSize = 9;
constexpr std::size_t MatchTailSize = 2624;
constexpr std::size_t MatchBodySize = MatchWholeSize - MatchHeadSize - MatchTailSize;
constexpr std::size_t MatchPrefixSize = 4;

inline std::string MatchFileFromInput(std::string_view input) {
    std::string file(MatchWholeSize, '\0');
    const auto byte = [&input](std::size_t at) {
        return at < input.size() ? static_cast<uint8_t>(input[at]) : uint8_t{0};
    };
    const uint32_t number = byte(1) | byte(2) << 8 | byte(3) << 16;
    std::size_t at = MatchPrefixSize;
    for (std::size_t i = 0; i < MatchHeadSize; ++i) {
        file[i] = static_cast<char>(byte(at++));
    }
    for (std::size_t i = 0; i < MatchTailSize; ++i) {
        file[MatchHeadSize + MatchBodySize + i] = static_cast<char>(byte(at++));
    }
    for (; at + 5 <= input.size(); at += 5) {
        const std::size_t offset = (byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16) % MatchBodySize;
        file[MatchHeadSize + offset] = static_cast<char>(byte(at + 3));
        if (offset + 1 < MatchBodySize) {
            file[MatchHeadSize + offset + 1] = static_cast<char>(byte(at + 4));
        }
    }
    if (byte(0) == 1) {
        file.resize(number % MatchWholeSize);
    } else if (byte(0) == 2) {
        file.resize(MatchWholeSize + number % 4096 + 1, '\0');
    }
    return file;
}

// The input that gives the whole file `file` back: its head and tail, and a patch for
// every pair of bytes between that is not zero.
inline std::string MatchInputFromFile(std::string_view file) {
    std::string input(MatchPrefixSize, '\0');
    input += file.substr(0, MatchHeadSize);
    input += file.substr(MatchHeadSize + MatchBodySize, MatchTailSize);
    for (std::size_t offset = 0; offset < MatchBodySize; offset += 2) {
        const char low = file[MatchHeadSize + offset];
        const char high = file[MatchHeadSize + offset + 1];
        if (low != 0 || high != 0) {
            const char patch[5] = {static_cast<char>(offset), static_cast<char>(offset >> 8),
                                   static_cast<char>(offset >> 16), low, high};
            input.append(patch, 5);
        }
    }
    return input;
}

}  // namespace gelmira::fuzz
