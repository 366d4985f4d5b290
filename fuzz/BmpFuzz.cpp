// The gel image reader over arbitrary files: opening never crashes or reads out of bounds,
// and an image that was accepted is written and read back pixel for pixel.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "FuzzFiles.h"
#include "document/BmpFile.h"
#include "document/GelDocument.h"

namespace {

class SilentUserInterface final : public gelmira::UserInterface {
public:
    gelmira::Answer Ask(const gelmira::Message&, const gelmira::Message&, gelmira::Buttons,
                        gelmira::Icon) override {
        return gelmira::Answer::Ok;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace gelmira;
    const std::string path = fuzz::ScratchDir() + "/gel.bmp";
    fuzz::WriteScratchFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    // The header check alone, on exactly the bytes there are.
    BmpLayout layout;
    const std::string reason =
        CheckBmpHeaders(std::span<const uint8_t>(data, size), static_cast<int64_t>(size), layout);

    GelDocument document;
    SilentUserInterface ui;
    NoProgress progress;
    const bool opened = document.Open(path, ui, progress);
    if (opened != reason.empty()) {
        std::abort();  // the document and the header check disagree
    }
    if (!opened) {
        return 0;
    }
    if (document.ImgWidth() != layout.Width || document.ImgHeight() != layout.Height ||
        document.GreyMin > document.GreyMax) {
        std::abort();
    }
    const std::string copy = fuzz::ScratchDir() + "/copy.bmp";
    TByteArray again;
    if (!SaveBmp(copy, document.ImageData) || !ReadBmp(copy, again).empty() ||
        again.Width != layout.Width || again.Height != layout.Height) {
        std::abort();
    }
    for (int32_t y = 0; y < again.Height; ++y) {
        if (std::memcmp(&again.Pixel0(0, y), &document.ImageData.Pixel0(0, y),
                        static_cast<std::size_t>(again.Width)) != 0) {
            std::abort();
        }
    }
    return 0;
}
