/*
 * Splits one large transfer into blocks of at most 32768 bytes and hands them one by one to the
 * file's BlockRead or BlockWrite, advancing a byte cursor through the buffer; the first block that
 * fails ends the transfer with false.
 */
#include "core/Arrays.h"

#include <algorithm>

namespace gelmira::detail {

namespace {
constexpr std::ptrdiff_t kBlockSize = 32768;
}

bool ReadBlocks(BinaryFile& file, void* buffer, std::ptrdiff_t bytes) {
    auto* cursor = static_cast<uint8_t*>(buffer);
    while (bytes > 0) {
        // For example, 70000 bytes go as 32768, 32768 and 4464; a count of zero or less makes no
        // call and yields true.
        const std::ptrdiff_t block = std::min(bytes, kBlockSize);
        if (!file.BlockRead(cursor, static_cast<std::size_t>(block))) {
            return false;
        }
        cursor += block;
        bytes -= block;
    }
    return true;
}

bool WriteBlocks(BinaryFile& file, const void* buffer, std::ptrdiff_t bytes) {
    const auto* cursor = static_cast<const uint8_t*>(buffer);
    while (bytes > 0) {
        const std::ptrdiff_t block = std::min(bytes, kBlockSize);
        if (!file.BlockWrite(cursor, static_cast<std::size_t>(block))) {
            return false;
        }
        cursor += block;
        bytes -= block;
    }
    return true;
}

}  // namespace gelmira::detail
