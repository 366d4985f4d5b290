// Writes the starting corpus of the fuzz targets into the folder given as argument:
// small valid gel images, segmentation files of both formats (with the four leading bytes
// of the segmentation-file target: width - 1, height - 1 and the grey pattern), a
// language file and matchset files (in the short form of MatchFuzzInput.h).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "MatchFuzzInput.h"
#include "core/Dates.h"
#include "document/BmpFile.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "matching/MatchFile.h"

namespace {

using namespace gelmira;

std::string Prefix(int width, int height, int patternX, int patternY) {
    return std::string{static_cast<char>(width - 1), static_cast<char>(height - 1),
                       static_cast<char>(patternX), static_cast<char>(patternY)};
}

// A gel of the given size with a few spots, marks and markers.
std::string CurrentSeg(int32_t width, int32_t height, bool regionSet) {
    GelDocument document;
    document.ImageData.Init(width, height);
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

// A 64 x 64 demo gel quantified from the region corner (5, 3), as the target builds it
// from the prefix (64, 64, 140, 9): the detection, the recomputation and the measurements
// of the target get a real analysis to start from.
std::string DetectedSeg() {
    GelDocument document;
    document.ImageData = fuzz::FuzzGel(64, 64, 140, 9);
    document.Labels.Init(64, 64);
    document.Geometry[RegionX0] = 5.0f;
    document.Geometry[RegionY0] = 3.0f;
    document.Geometry[PixelArea] = 0.01f;
    NoProgress progress;
    document.Quantisieren({6, 4, false}, progress);
    document.SetReferencePixels();
    document.Spots.SpotFlag[1] = 1;
    document.Spots.SpotPI[1] = 5.5f;
    document.Spots.SpotMW[2] = 42.0f;
    document.CreationDate = DateFromCivil({2003, 7, 1});
    document.LastChange = DateFromCivil({2003, 7, 2}) + 0.25;
    std::memcpy(document.Comment.data(), "Detected\r\n", 10);
    fuzz::MemoryFile file;
    WriteSegFile(file, document);
    return file.Bytes;
}

// A bitmap with the 124-byte information header of newer writers: the pixels follow the
// longer header at the declared offset.
std::string LongHeaderBmp(const TByteArray& raster) {
    fuzz::MemoryFile file;
    WriteBmp(file, raster);
    std::string bytes = file.Bytes;
    bytes.insert(54, std::string(124 - 40, '\0'));
    const auto putU32 = [&bytes](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    putU32(2, static_cast<uint32_t>(bytes.size()));
    putU32(10, 14 + 124 + 1024);
    putU32(14, 124);
    return bytes;
}

// A matchset of `gels` gels with a snapshot of a few spots each, three landmark rows, match
// rows of every status and the spare bytes used, in the fuzz target's short form.
std::string MatchsetInput(int32_t gels, int32_t rows) {
    MatchType matchset;
    std::vector<std::string> names;
    for (int32_t image = 1; image <= gels; ++image) {
        names.push_back("/gels/gel " + std::to_string(image) + ".bmp");
        matchset.SpotCounts[image - 1] = static_cast<int16_t>(8 + image);
        for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
            matchset.SpotData.Item(image, DataSpot, spot) = static_cast<uint16_t>(spot);
            matchset.Status(image, spot) = spot % 5 == 0 ? Excluded : Unassigned;
        }
        for (int32_t spot = 1; spot <= 8 + image; ++spot) {
            matchset.SpotData.Item(image, DataX, spot) = static_cast<uint16_t>(5 + 3 * spot);
            matchset.SpotData.Item(image, DataY, spot) = static_cast<uint16_t>(7 + image);
            matchset.SpotValues.Item(image, ValueInten, spot) = 0.5f * static_cast<float>(spot);
        }
    }
    for (int32_t row = 1; row <= rows; ++row) {
        for (int32_t image = 1; image <= gels; ++image) {
            if (row <= 3 || (row + image) % 3 != 0) {
                matchset.Table.Item(row, image) = static_cast<uint16_t>(row);
                matchset.Status(image, row) = row <= 3 ? Landmark : Paired;
            }
        }
    }
    matchset.RowCount = static_cast<int16_t>(rows);
    matchset.LandmarkCount = static_cast<int16_t>(std::min(rows, 3));
    matchset.Spare[0] = 1;
    fuzz::MemoryFile file;
    WriteMatchFile(file, matchset, names);
    return fuzz::MatchInputFromFile(file.Bytes);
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
    {
        fuzz::MemoryFile file;
        WriteBmp(file, fuzz::FuzzGel(64, 64, 140, 9));
        Write(corpus / "bmp" / "gel_64x64.bmp", file.Bytes);
        Write(corpus / "bmp" / "gel_long_header_20x12.bmp",
              LongHeaderBmp(fuzz::FuzzGel(20, 12, 129, 4)));
    }
    Write(corpus / "segfile" / "current_6x5.bin", Prefix(6, 5, 7, 3) + CurrentSeg(6, 5, true));
    Write(corpus / "segfile" / "detected_64x64.bin", Prefix(64, 64, 140, 9) + DetectedSeg());
    Write(corpus / "segfile" / "region_unset_3x2.bin",
          Prefix(3, 2, 1, 1) + CurrentSeg(3, 2, false));
    // A black top row: the older format's edge repair has work to do.
    Write(corpus / "segfile" / "old_8x6.bin", Prefix(8, 6, 0, 40) + OldSeg(8, 6));
    Write(corpus / "matchfile" / "one_gel.bin", MatchsetInput(1, 0));
    Write(corpus / "matchfile" / "three_gels_rows.bin", MatchsetInput(3, 8));
    Write(corpus / "matchfile" / "ten_gels_rows.bin", MatchsetInput(10, 12));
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
