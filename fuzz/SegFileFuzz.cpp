// The segmentation-file reader over arbitrary files of both formats, through the document
// as the gel window opens it. An input is: one byte each for the image width and height
// (1 + byte % 64), two bytes for the image (see FuzzGel: a linear grey pattern or a small
// demo gel), then the bytes of the segmentation file.
//
// Beyond "nothing crashes or reads out of bounds": a refused file leaves the empty analysis;
// an accepted one gives a sound document whose measurements are finite, which is written
// back unchanged when nothing had to be converted, and whose written file is always
// accepted again. The accepted analysis is then recomputed on the region the file gave and
// the gel quantified again from the region's corner the file gave, with the file's
// parameters, and the result is checked and round-tripped the same way.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "document/BmpFile.h"
#include "document/GelDocument.h"
#include "document/Measurements.h"
#include "document/SegFile.h"

namespace {

using namespace gelmira;

using fuzz::CountingUserInterface;
using fuzz::Check;

void CheckSound(const GelDocument& document) {
    Check(document.SpotCount >= 0 && document.SpotCount <= MaxSpots);
    for (int spot = 1; spot <= MaxSpots; ++spot) {
        if (document.Spots.SpotX[spot] > 0) {
            Check(document.Spots.SpotX[spot] <= document.ImgWidth());
            Check(document.Spots.SpotY[spot] >= 1 &&
                  document.Spots.SpotY[spot] <= document.ImgHeight());
        }
    }
    Check(std::memchr(document.Comment.data(), '\0', document.Comment.size()) != nullptr);
    const MarkerScale scale(document);
    for (int spot = 1; spot <= document.SpotCount; ++spot) {
        if (document.Spots.SpotX[spot] > 0) {
            const float quality = Guete(document, spot);
            Check(quality >= 0.0f && quality <= 10.0f);
            Check(std::isfinite(scale.PI(spot)) && std::isfinite(scale.MG(spot)));
        }
    }
    const std::string list = SpotListText(document);
    Check(list.find("nan") == std::string::npos && list.find("inf") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const int32_t width = 1 + data[0] % 64;
    const int32_t height = 1 + data[1] % 64;
    const TByteArray raster = fuzz::FuzzGel(width, height, data[2], data[3]);
    const std::string image = fuzz::ScratchDir() + "/gel.bmp";
    const std::string segName = SegFileName(image);
    Check(SaveBmp(image, raster));
    const std::string_view seg(reinterpret_cast<const char*>(data + 4), size - 4);
    fuzz::WriteScratchFile(segName, seg);

    GelDocument document;
    CountingUserInterface ui;
    NoProgress progress;
    Check(document.Open(image, ui, progress));
    if (ui.Asked > 0) {
        // Refused: the empty analysis, and the file itself untouched.
        Check(document.SpotCount == 0 && document.Modified && document.ExistingSpots() == 0);
        return 0;
    }
    CheckSound(document);

    const bool older = seg.substr(0, 8) == "SEG1.00d";
    const bool converted = older || document.QuantParams[RegionSet] == 0 ||
                           std::memchr(seg.data() + 24, '\0', CommentSize) == nullptr;
    Check(document.Modified == older);
    fuzz::MemoryFile written;
    Check(WriteSegFile(written, document));
    Check(static_cast<std::ptrdiff_t>(written.Bytes.size()) ==
          SegHeaderSize + std::ptrdiff_t{2} * width * height);
    if (!converted) {
        Check(written.Bytes == seg);
    }
    fuzz::WriteScratchFile(segName, written.Bytes);
    GelDocument reread;
    CountingUserInterface quiet;
    Check(reread.Open(image, quiet, progress) && quiet.Asked == 0 && !reread.Modified);

    // The recomputation works on whatever region the file gave.
    document.SpotsValid = false;
    document.CalcChanges(progress);
    CheckSound(document);

    // So does the quantification command, whose detection keeps the region's corner and
    // takes the parameters the file holds (brought into the dialog's range).
    DetectionSettings settings;
    settings.SeparationParam = static_cast<int16_t>(1 + std::abs(document.QuantParams[SeparationParam] % 1000));
    settings.AreaParam = static_cast<int16_t>(1 + std::abs(document.QuantParams[AreaParam] % 1000));
    settings.Streak = (data[3] & 1) != 0;
    document.Quantify(settings, progress);
    CheckSound(document);
    fuzz::MemoryFile quantified;
    Check(WriteSegFile(quantified, document));
    fuzz::WriteScratchFile(segName, quantified.Bytes);
    GelDocument analysed;
    CountingUserInterface silent;
    Check(analysed.Open(image, silent, progress) && silent.Asked == 0 && !analysed.Modified);
    CheckSound(analysed);
    return 0;
}
