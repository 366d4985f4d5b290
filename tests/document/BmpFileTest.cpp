/*
 * Tests reading and writing 8-bit bottom-up BMP files through GelDocument and through the
 * lower-level ReadBmp and CheckBmpHeaders. MakeBmpBytes builds the input from a pixel function.
 * Each file is opened, in some tests saved back, and compared pixel for pixel or byte for byte. A
 * parameterised suite damages a good file in one field at a time. Opening it must fail with a
 * single warning carrying the matching reason key, and the previously opened document must stay as
 * it was. Row order, row padding to four bytes, the 1078-byte headers with colour table, and size
 * checks against the file length are what the tests pin down.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/StringHashtable.h"
#include "document/BmpFile.h"
#include "document/BmpTestFiles.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::GetU16;
using testing::GetU32;
using testing::MakeBmpBytes;
using testing::PutU16;
using testing::PutU32;
using testing::ReadFileBytes;
using testing::ScriptedUserInterface;
using testing::TempDir;
using testing::WriteFileBytes;

// The value changes with both column and row, so swapped rows or shifted columns show up. The &
// 0xFF wraps it into a byte. For example, (0,0) gives 11, (1,0) gives 14 and (0,1) gives 40.
uint8_t Pattern(int x, int row) {
    return static_cast<uint8_t>((x * 3 + row * 29 + 11) & 0xFF);
}

TEST(BmpFile, OddWidthRowsArePaddedAndReadFromTheBottomUp) {
    TempDir dir;
    const std::string path = dir.File("g.bmp");
    // Non-zero pad bytes show whether the reader keeps pixels and padding apart.
    WriteFileBytes(path, MakeBmpBytes(101, 10, Pattern, 0xEE));

    GelDocument document;
    ScriptedUserInterface ui;
    NoProgress progress;
    ASSERT_TRUE(document.Open(path, ui, progress));
    // The only message says that there is no analysis beside the image yet.
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"KannNichtGeöffnetWerden"});
    EXPECT_EQ(document.ImgWidth(), 101);
    EXPECT_EQ(document.ImgHeight(), 10);
    // 101 rounded up to the next multiple of four is 104, so the raster keeps the padded row
    // length of the file.
    EXPECT_EQ(document.ImageData.Stride, 104);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 101; ++x) {
            // The first row in the file is the bottom one, so document row y comes from file row 9
            // - y; row 0 reads file row 9.
            ASSERT_EQ(document.ImageData.Pixel0(x, y), Pattern(x, 9 - y)) << x << "," << y;
        }
    }
    EXPECT_EQ(document.Labels.Width, 101);
    EXPECT_EQ(document.Labels.Height, 10);
    // The undo record belongs to a map of the image's size; it keeps no copy of its own.
    EXPECT_EQ(document.UndoLabels.MapWidth(), 101);
    EXPECT_EQ(document.UndoLabels.MapHeight(), 10);
}

TEST(BmpFile, SavedFileHasTheStandardHeadersAndZeroPadding) {
    TempDir dir;
    const std::string path = dir.File("g.bmp");
    WriteFileBytes(path, MakeBmpBytes(101, 10, Pattern, 0xEE));
    GelDocument document;
    ScriptedUserInterface ui;
    NoProgress progress;
    ASSERT_TRUE(document.Open(path, ui, progress));
    ASSERT_TRUE(document.Save(ui, progress));
    EXPECT_FALSE(document.Modified);

    const std::string saved = ReadFileBytes(path);
    // 1078 is 14 bytes of file header, 40 of information header and 256 four-byte colour entries;
    // 1040 is 10 rows of 104 bytes.
    ASSERT_EQ(saved.size(), 1078u + 1040u);
    EXPECT_EQ(saved.substr(0, 2), "BM");
    // The total file size is stored at offset 2.
    EXPECT_EQ(GetU32(saved, 2), 1078u + 1040u);
    EXPECT_EQ(GetU32(saved, 6), 0u);  // both reserved words
    EXPECT_EQ(GetU32(saved, 10), 1078u);
    // The information header size is 40, followed by width 101, height 10, one plane and 8 bits
    // per pixel.
    EXPECT_EQ(GetU32(saved, 14), 40u);
    EXPECT_EQ(GetU32(saved, 18), 101u);
    EXPECT_EQ(GetU32(saved, 22), 10u);
    EXPECT_EQ(GetU16(saved, 26), 1u);
    EXPECT_EQ(GetU16(saved, 28), 8u);
    // Offsets 30 to 53 hold compression, image size, both resolutions and both colour counts, all
    // written as zero.
    for (std::size_t at = 30; at < 54; at += 4) {
        EXPECT_EQ(GetU32(saved, at), 0u) << "info header offset " << at;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        // The table is a grey ramp: entry i has blue, green and red equal to i and a zero fourth
        // byte, so entry 1 is 0x010101.
        EXPECT_EQ(GetU32(saved, 54 + 4 * i), i | i << 8 | i << 16) << "colour " << i;
    }
    // The pixels come back unchanged, the pad bytes as zero.
    EXPECT_EQ(saved, MakeBmpBytes(101, 10, Pattern, 0));
}

// A realistic picture in a standard file: the demo gel, rows padded.
std::string DemoGelBytes(int width, int height) {
    const TByteArray gel = MakeDemoGel(width, height);
    // Gel row 0 is the top, so file row r takes gel row height - 1 - r.
    return MakeBmpBytes(width, height,
                        [&gel, height](int x, int row) { return gel.Pixel0(x, height - 1 - row); });
}

TEST(BmpFile, SaveReproducesStandardFilesByteForByte) {
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const Case cases[] = {
        {"generated 101 x 10", MakeBmpBytes(101, 10, Pattern)},
        {"generated 1 x 1", MakeBmpBytes(1, 1, Pattern)},
        {"demo gel 321 x 256", DemoGelBytes(321, 256)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_GT(c.Bytes.size(), 1078u);
        TempDir dir;
        const std::string path = dir.File("copy.bmp");
        WriteFileBytes(path, c.Bytes);
        GelDocument document;
        ScriptedUserInterface ui;
        NoProgress progress;
        ASSERT_TRUE(document.Open(path, ui, progress));
        ASSERT_TRUE(document.Save(ui, progress));
        // Opening and saving gives back exactly the same bytes, for both the odd and the one-pixel
        // sizes.
        EXPECT_TRUE(ReadFileBytes(path) == c.Bytes);
        EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"KannNichtGeöffnetWerden"});
    }
}

TEST(BmpFile, PixelsAreReadFromTheDeclaredOffset) {
    // A file with a 124-byte information header keeps its pixels after a longer header.
    std::string bytes = MakeBmpBytes(6, 4, Pattern);
    // In the standard layout the pixels start at 1078; here 6 columns pad to 8, so the 4 rows make
    // 32 bytes.
    const std::string pixels = bytes.substr(1078);
    // 84 zero bytes after the 40-byte header turn it into a 124-byte information header.
    bytes.insert(54, std::string(124 - 40, '\0'));
    PutU32(bytes, 14, 124);
    // The pixel offset moves to 14 + 124 + 1024 = 1162.
    PutU32(bytes, 10, 14 + 124 + 1024);
    // Offset 46 is the colours-used field; 256 declares the full table instead of leaving it at
    // zero.
    PutU32(bytes, 46, 256);  // a full table may also be declared explicitly
    ASSERT_EQ(bytes.size(), 14u + 124 + 1024 + pixels.size());

    TempDir dir;
    WriteFileBytes(dir.File("v5.bmp"), bytes);
    TByteArray raster;
    // An empty string is the success result.
    ASSERT_EQ(ReadBmp(dir.File("v5.bmp"), raster), "");
    ASSERT_EQ(raster.Size(), static_cast<std::ptrdiff_t>(pixels.size()));
    // The raster holds the pixel block exactly as stored, padding included, in file row order.
    EXPECT_EQ(std::memcmp(raster.At(0), pixels.data(), pixels.size()), 0);
}

// Every way a file can fail the checks, each with the reason the user is shown.
struct MalformedCase {
    const char* Name;
    std::function<void(std::string&)> Damage;
    const char* Reason;
};

class MalformedBmp : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBmp, IsRefusedWithItsReasonAndLeavesTheDocumentAsItWas) {
    const MalformedCase& c = GetParam();
    TempDir dir;
    const std::string goodPath = dir.File("good.bmp");
    WriteFileBytes(goodPath, MakeBmpBytes(7, 5, Pattern));
    // The damaged file is 6 x 3, so any part of it loaded into the document would show as a
    // changed size.
    std::string bad = MakeBmpBytes(6, 3, Pattern);
    c.Damage(bad);
    const std::string badPath = dir.File("bad.bmp");
    WriteFileBytes(badPath, bad);

    GelDocument document;
    ScriptedUserInterface ui;
    NoProgress progress;
    ASSERT_TRUE(document.Open(goodPath, ui, progress));
    // The cleared message list and the set spot values make any change caused by the failed open
    // visible.
    ui.Asked.clear();
    document.Modified = false;
    document.SpotCount = 3;
    document.Spots.SpotX[2] = 4;
    const std::string before(reinterpret_cast<const char*>(document.ImageData.At(0)),
                             static_cast<std::size_t>(document.ImageData.Size()));

    EXPECT_FALSE(document.Open(badPath, ui, progress));

    // Exactly one message is shown for the refusal.
    ASSERT_EQ(ui.Asked.size(), 1u);
    const testing::AskedMessage& asked = ui.Asked[0];
    const TStringHashtable noLanguage;
    EXPECT_EQ(asked.Title.Resolve(noLanguage), "Gelmira");
    // With no language table the keys add no text, which leaves only the fixed words and the path.
    EXPECT_EQ(asked.Text.Resolve(noLanguage), "File " + badPath + " \r\n");
    // The general key comes first, then the reason key of the case.
    EXPECT_EQ(asked.Text.Keys(), (std::vector<std::string>{"BildNichtLesbar", c.Reason}));
    EXPECT_EQ(asked.ButtonSet, Buttons::Ok);
    EXPECT_EQ(asked.IconKind, Icon::Warning);

    EXPECT_EQ(document.Caption, goodPath);
    EXPECT_EQ(document.ImgWidth(), 7);
    EXPECT_EQ(document.ImgHeight(), 5);
    EXPECT_FALSE(document.Modified);
    EXPECT_EQ(document.SpotCount, 3);
    EXPECT_EQ(document.Spots.SpotX[2], 4);
    // 35 labels is the 7 x 5 of the good image.
    EXPECT_EQ(document.Labels.Count(), 35);
    ASSERT_EQ(document.ImageData.Size(), static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(std::memcmp(document.ImageData.At(0), before.data(), before.size()), 0);
}

// The 6 x 3 file has 8-byte rows, a 24-byte pixel block and 1102 bytes in all. A height of 4 needs
// 32 pixel bytes, and an offset of 1079 needs 1103 bytes. Offset 1077 leaves the table one byte
// short of 14 + 40 + 1024.
const MalformedCase MalformedCases[] = {
    {"EmptyFile", [](std::string& b) { b.clear(); }, "BmpKeinBitmap"},
    {"WrongMagic", [](std::string& b) { b[1] = 'A'; }, "BmpKeinBitmap"},
    {"ShorterThanHeaders", [](std::string& b) { b.resize(53); }, "BmpKeinBitmap"},
    {"CoreHeader", [](std::string& b) { PutU32(b, 14, 12); }, "BmpKopfUngültig"},
    {"TwoPlanes", [](std::string& b) { PutU16(b, 26, 2); }, "BmpKopfUngültig"},
    {"FourBits", [](std::string& b) { PutU16(b, 28, 4); }, "BmpNicht8Bit"},
    {"TrueColour", [](std::string& b) { PutU16(b, 28, 24); }, "BmpNicht8Bit"},
    {"RunLengthEncoded", [](std::string& b) { PutU32(b, 30, 1); }, "BmpKomprimiert"},
    {"TopDownRows", [](std::string& b) { PutU32(b, 22, static_cast<uint32_t>(-3)); },
     "BmpKopfstehend"},
    {"ZeroWidth", [](std::string& b) { PutU32(b, 18, 0); }, "BmpGrößeUngültig"},
    {"NegativeWidth", [](std::string& b) { PutU32(b, 18, static_cast<uint32_t>(-6)); },
     "BmpGrößeUngültig"},
    {"ZeroHeight", [](std::string& b) { PutU32(b, 22, 0); }, "BmpGrößeUngültig"},
    {"WidthBeyond16Bits", [](std::string& b) { PutU32(b, 18, 65536); }, "BmpGrößeUngültig"},
    {"HeightBeyond16Bits", [](std::string& b) { PutU32(b, 22, 65536); }, "BmpGrößeUngültig"},
    {"SixteenColours", [](std::string& b) { PutU32(b, 46, 16); }, "BmpFarbtabelle"},
    // Pixels that would start inside the headers or the colour table read those bytes as
    // pixels; the file keeps its full size, so only the offset is wrong.
    {"PixelOffsetZero", [](std::string& b) { PutU32(b, 10, 0); }, "BmpKopfUngültig"},
    {"PixelOffsetInsideInfoHeader", [](std::string& b) { PutU32(b, 10, 20); }, "BmpKopfUngültig"},
    {"PixelOffsetInsideLongInfoHeader",
     [](std::string& b) {
         // A 124-byte information header runs up to byte 138, so pixels at 114 would start inside
         // it.
         PutU32(b, 14, 124);
         PutU32(b, 10, 14 + 100);
     },
     "BmpKopfUngültig"},
    {"NoColourTable", [](std::string& b) { PutU32(b, 10, 54); }, "BmpFarbtabelle"},
    {"ColourTableOneByteShort", [](std::string& b) { PutU32(b, 10, 1077); }, "BmpFarbtabelle"},
    {"ColourTableShortAfterLongInfoHeader",
     [](std::string& b) {
         // After a 124-byte information header the table ends at 1162, which does not fit before
         // 1078.
         PutU32(b, 14, 124);
         PutU32(b, 10, 1078);
     },
     "BmpFarbtabelle"},
    {"PixelOffsetBeyondEnd",
     [](std::string& b) { PutU32(b, 10, static_cast<uint32_t>(b.size() + 1)); },
     "BmpAbgeschnitten"},
    {"PixelBlockBeyondEnd", [](std::string& b) { PutU32(b, 10, 1079); }, "BmpAbgeschnitten"},
    {"OneRowMissing", [](std::string& b) { PutU32(b, 22, 4); }, "BmpAbgeschnitten"},
    {"TruncatedByOneByte", [](std::string& b) { b.pop_back(); }, "BmpAbgeschnitten"},
    // Must be refused from the file size, before anything of 4 GB is allocated.
    {"LargestSizeInSmallFile",
     [](std::string& b) {
         // 65535 columns pad to 65536 bytes, so the pixel block would need 65536 x 65535 bytes,
         // far beyond the file's 1102.
         PutU32(b, 18, 65535);
         PutU32(b, 22, 65535);
     },
     "BmpAbgeschnitten"},
};

// Each instance is named after its case, so a failure names the damage done.
INSTANTIATE_TEST_SUITE_P(Reasons, MalformedBmp, ::testing::ValuesIn(MalformedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A missing file and a folder both fail with the same key, and the raster is left without data.
TEST(BmpFile, PathsThatAreNoReadableFileAreRefused) {
    TempDir dir;
    TByteArray raster;
    EXPECT_EQ(ReadBmp(dir.File("missing.bmp"), raster), "KannDateiNichtLesen");
    EXPECT_EQ(ReadBmp(dir.Path().string(), raster), "KannDateiNichtLesen");
    EXPECT_EQ(raster.Data, nullptr);
}

TEST(BmpFile, HeaderCheckNeverReadsBeyondShortInput) {
    // Fewer bytes than the headers, whatever the file size claims.
    const uint8_t bytes[] = {'B', 'M', 0, 0};
    BmpLayout layout;
    // Only four bytes are given while the size argument claims 100000, and the check must refuse
    // from the four alone.
    EXPECT_EQ(CheckBmpHeaders(bytes, 100000, layout), "BmpKeinBitmap");
}

}  // namespace
}  // namespace gelmira
