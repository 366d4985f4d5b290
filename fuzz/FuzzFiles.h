#pragma once

// What the fuzz targets share: a scratch folder for the files a reader is given by name,
// in memory where the system offers it, removed when the target ends; a file in memory.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Arrays.h"
#include "core/BinaryFile.h"
#include "core/Interaction.h"

namespace gelmira::fuzz {

// The folder, created on first use.
const std::string& ScratchDir();

// Replaces the file `path` by `bytes`; aborts when it cannot be written, since every
// later result would be meaningless.
void WriteScratchFile(const std::string& path, std::string_view bytes);

// The image the segmentation-file target reads an analysis for, from the size and two
// pattern bytes: a pattern byte below 128 gives the linear pattern x * p + y * q (which
// decides where the older format's edge repair finds black columns); 128 and above gives
// a small demo gel with 2 + p % 16 spots, seeded by q, so that detection has spots to find.
TByteArray FuzzGel(int32_t width, int32_t height, uint8_t p, uint8_t q);

// Answers every message with its first button and counts them.
class CountingUserInterface final : public UserInterface {
public:
    int Asked = 0;
    Answer Ask(const Message&, const Message&, Buttons, Icon) override {
        ++Asked;
        return Answer::Ok;
    }
};

// A broken promise of a reader: the fuzzer reports it as a crash.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A file in memory for the writers.
class MemoryFile final : public BinaryFile {
public:
    std::string Bytes;
    bool BlockRead(void*, std::size_t) override { return false; }
    bool BlockWrite(const void* buffer, std::size_t size) override {
        Bytes.append(static_cast<const char*>(buffer), size);
        return true;
    }
};

}  // namespace gelmira::fuzz
