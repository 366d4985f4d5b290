// Writes the starting corpus of the fuzz targets into the folder given as argument:
// small valid gel images, segmentation files of both formats (with the four leading bytes
// of the segmentation-file target: width - 1, height - 1 and the grey pattern) and a
// language file.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzFiles.h"
#include "core/Dates.h"
#include "document/BmpFile.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"

namespace {

using namespace gelmira;

std::string Prefix(int width, int height, int patternX, int patternY) {
    return std::string{static_cast<char>(width - 1), static_cast<char>(height - 1),
                       static_cast<char>(patternX), static_cast<char>(patternY)};
}

// A gel of the given size with a few spots, marks and markers.
std::string CurrentSeg(int32_t width, int32_t height, bool regionSet) {
    GelDocument document;
    document.ImgWidth = static_cast<uint16_t>(width);
    document.ImgHeight = static_cast<uint16_t>(height);
    document.Labels.Init(width, height);
    for (int32_t y = 2; y <= std::min(height, 4); ++y) {
        for (int32_t x = 2; x <= std::min(width, 4); ++x) {
            document.Labels.Item(x, y) = 1;
        }
    }
    document.Labels.Item(width, height) = 2;
    document.Labels.Item(1, height) = 0xFFFE;
    document.Spots.SpotX[1] = 3;
    document.Spots.SpotY[1] = 3;
    document.Spots.SpotX[2] = static_cast<int16_t>(width);
    document.Spots.SpotY[2] = static_cast<int16_t>(height);
    document.Spots.SpotArea[1] = 9.0f;
    document.Spots.SpotInten[1] = 12.5f;
    document.Spots.SpotPI[1] = 4.5f;
    document.Spots.SpotPI[2] = 6.0f;
    document.Spots.SpotMW[2] = 30.0f;
    document.Spots.SpotFlag[2] = 1;
    document.SpotCount = 2;
    document.QuantParams = TQuantParams{2, 0, 12, 12, 1, 0, 0, regionSet ? int16_t{1} : int16_t{0}};
    document.Geometry[PixelArea] = 0.01f;
    document.Geometry[RegionX1] = static_cast<float>(width - 1);
    document.Geometry[RegionY1] = static_cast<float>(height - 1);
    document.CreationDate = DateFromCivil({2001, 4, 12}) + 0.5;
    document.LastChange = DateFromCivil({2002, 1, 3});
    std::memcpy(document.Comment.data(), "Gel 7\r\n", 7);
    fuzz::MemoryFile file;
    WriteSegFile(file, document);
    return file.Bytes;
}

std::string OldSeg(int32_t width, int32_t height) {
    std::string bytes(PasSegHeaderSize + 2 * width * height, '\0');
    const auto put = [&bytes](std::size_t at, const void* value, std::size_t size) {
        std::memcpy(bytes.data() + at, value, size);
    };
    put(0, "SEG1.00d", 8);
    put(8,
        "\x0a"
        "05.03.1998",
        11);
    put(19,
        "\x0a"
        "17.11.1999",
        11);
    const int16_t x = 2, y = 2, regionSet = 1;
    put(30, &x, 2);
    put(30 + 3000, &y, 2);
    put(51030 + 14, &regionSet, 2);
    const float region[4] = {0, 0, static_cast<float>(height - 1), static_cast<float>(width - 1)};
    put(51050 + 24, region, sizeof(region));
    put(51101, "old\r\ngel", 8);
    const int16_t label = 1;
    put(PasSegHeaderSize + 2 * (width + 1), &label, 2);
    return bytes;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    fuzz::WriteScratchFile(path.string(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus CORPUS-FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{16, 9}}) {
        TByteArray raster;
        raster.Init(width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                raster.Pixel0(x, y) = static_cast<uint8_t>(40 + 13 * x + 7 * y);
            }
        }
        fuzz::MemoryFile file;
        WriteBmp(file, raster);
        Write(corpus / "bmp" /
                  ("gel_" + std::to_string(width) + "x" + std::to_string(height) + ".bmp"),
              file.Bytes);
    }
    Write(corpus / "segfile" / "current_6x5.bin", Prefix(6, 5, 7, 3) + CurrentSeg(6, 5, true));
    Write(corpus / "segfile" / "region_unset_3x2.bin",
          Prefix(3, 2, 1, 1) + CurrentSeg(3, 2, false));
    // A black top row: the older format's edge repair has work to do.
    Write(corpus / "segfile" / "old_8x6.bin", Prefix(8, 6, 0, 40) + OldSeg(8, 6));
    Write(corpus / "language" / "small.txt",
          "; comment line\r\n"
          "MainWin.MainMenu.Datei = &Datei\r\n"
          "KannNichtGe\xf6"
          "ffnetWerden = kann nicht ge\xf6"
          "ffnet werden.\xa7Neue Analyse.\r\n"
          "Gleich = a = b\n"
          "ohne Gleichheitszeichen\r"
          "  Leer =   \r\n"
          "\x80uro = \x9f\x81\r\n");
    return 0;
}
