/*
 * Checks the segmentation file and the spot list kept next to a gel image: how their names derive
 * from the image's, the byte layout of the current format, the spot list's text and numbers, round
 * trips, the conversion of older-format files, the refusal of damaged ones and saves that fail
 * part way. The SegGel fixture writes a 100 x 50 bitmap and opens it. Analyse fills every block of
 * the file and Save writes it; tests then patch the bytes with Put before reopening. Saves that
 * must fail run in child processes, so the parent can compare the files afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Dates.h"
#include "core/StringHashtable.h"
#include "document/BmpTestFiles.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "document/Unprivileged.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::MakeBmpBytes;
using testing::ReadFileBytes;
using testing::ScriptedUserInterface;
using testing::TempDir;
using testing::WriteFileBytes;

template <typename T>
T Get(const std::string& bytes, std::size_t at) {
    // Reads a T at any byte offset, aligned or not, in host byte order; at + sizeof(T) must lie
    // within bytes.
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <typename T>
void Put(std::string& bytes, std::size_t at, T value) {
    // Overwrites sizeof(T) bytes in place without growing the string, so the offset must already
    // exist.
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Offsets in a current-format file.
constexpr std::size_t WordRows = 224;
// Five rows of 1500 two-byte entries end here: 224 + 5 x 3000 = 15224. The header before them
// holds the magic, two dates at 8 and 16, and a 200-byte comment at 24.
constexpr std::size_t FloatRows = 15224;
// Six rows of 1500 four-byte singles: 15224 + 6 x 6000 = 51224.
constexpr std::size_t ParamsAt = 51224;
// Ten two-byte quantification parameters take 20 bytes.
constexpr std::size_t GeometryAt = 51244;
// Ten four-byte geometry values take 40 bytes. The labels follow, two bytes per pixel, bottom row
// first.
constexpr std::size_t LabelsAt = 51284;
// Entry `spot` of table row `row` (0..4 words, 5..10 singles).
std::size_t RowEntry(int row, int spot) {
    // Spots run from 1 to 1500. RowEntry(10, 1500) = 15224 + 5 x 6000 + 1499 x 4 = 51220, the last
    // single before the parameters.
    return row < 5 ? WordRows + row * 3000 + (spot - 1) * 2
                   : FloatRows + (row - 5) * 6000 + (spot - 1) * 4;
}

const std::string SpotListHeader = "Spot #\tx\ty\tflg\tArea\tInten\tQuality\tPI\tMol.Wgt.\r\n";

// Grey values stay between 90 and 239 and change with both x and row, so a misplaced pixel shows.
uint8_t Grey(int x, int row) {
    return static_cast<uint8_t>(90 + (x * 7 + row * 3) % 150);
}

// A 100 x 50 gel in a temporary folder, opened without a segmentation file.
class SegGel : public ::testing::Test {
protected:
    static constexpr int W = 100;
    static constexpr int H = 50;

    void SetUp() override {
        // All three names share the stem gel, so SegFileName and SpotListFileName point at these
        // companions.
        imagePath = dir.File("gel.bmp");
        segPath = dir.File("gel.SEG");
        listPath = dir.File("gel.TXT");
        WriteFileBytes(imagePath, MakeBmpBytes(W, H, Grey));
        // No segmentation file exists yet, so this first opening asks one question and gives the
        // empty analysis.
        ASSERT_TRUE(Reopen());
    }

    // Opens the gel again into a fresh document; the questions asked are in `ui`.
    bool Reopen() {
        // A fresh interface and document: Asked holds only this opening's questions, and no state
        // of the earlier document carries over.
        ui = ScriptedUserInterface();
        doc = std::make_unique<GelDocument>();
        return doc->Open(imagePath, ui, progress);
    }

    // Gives the document an analysis with a little of everything the file holds.
    void Analyse() {
        GelDocument& d = *doc;
        for (int y = 10; y <= 30; ++y) {
            for (int x = 10; x <= 30; ++x) {
                if ((x - 20) * (x - 20) + (y - 20) * (y - 20) <= 100) {
                    d.Labels.Item(x, y) = 1;  // a disc of radius 10
                }
            }
        }
        // Item counts x and y from 1, with y = 1 at the top. The file stores the bottom row first,
        // so (1, H) is its first label and (W, 1) its last.
        d.Labels.Item(1, H) = 2;         // bottom-left: first label in the file
        d.Labels.Item(W, 1) = 0xFFFE;    // top-right, a removed spot: last label
        d.Labels.Item(50, 25) = 0x8001;  // any negative number is background too
        d.Labels.Item(80, 40) = 4;
        // SpotCount is 4 while entry 5 is set too, because the table is saved and read whole,
        // beyond SpotCount.
        d.SpotCount = 4;
        // Index 0 is unused; spot 3, at x 0, is treated as deleted by the spot list.
        const int16_t xs[] = {0, 20, 60, 0, 80, 5};
        const int16_t ys[] = {0, 20, 30, 9, 40, 5};
        for (int spot = 1; spot <= 5; ++spot) {
            d.Spots.SpotX[spot] = xs[spot];
            d.Spots.SpotY[spot] = ys[spot];
        }
        d.Spots.SpotFlag[2] = 1;
        d.Spots.SpotFlag[4] = -1;
        d.Spots.SpotPrint[1] = 1;
        // Entry 1500 is the last of each table row.
        d.Spots.SpotCalib[1500] = 1;
        d.Spots.SpotArea[1] = 12.5f;
        d.Spots.SpotInten[1] = 3.25f;
        d.Spots.SpotArea[2] = 0.125f;
        d.Spots.SpotInten[2] = 1000.375f;
        // Minus zero checks that the sign survives the file.
        d.Spots.SpotMinOD[1] = -0.0f;
        d.Spots.SpotMaxOD[1] = 2.5f;
        d.Spots.SpotPI[1] = 4.0f;
        d.Spots.SpotPI[4] = 7.0f;
        d.Spots.SpotMW[2] = 45.5f;
        d.Spots.SpotMW[1500] = 9.0f;
        // RegionSet, the eighth parameter, is 1, so the stored region maximum is kept on reading.
        d.QuantParams = TQuantParams{3, 9, 12, 13, 1, 0, 0, 1, 0, 0};
        // The region's x0 = 2 is stored at geometry offset 28, y1 = H - 1 at 32 and x1 = W - 1 at
        // 36.
        d.Geometry = TGeometry{0.01f, 1.5f, 2, 3, 4, 5, 1, 2, H - 1, W - 1};
        d.CreationDate = 36000.25;
        const char comment[] = "Gel A\r\nrun 2";
        // The copy includes the terminator, and the file holds all 200 comment bytes, both the
        // terminator and what follows it.
        std::memcpy(d.Comment.data(), comment, sizeof(comment));
        d.Comment[150] = 'z';  // after the terminator: kept as it is
    }

    TempDir dir;
    std::string imagePath, segPath, listPath;
    ScriptedUserInterface ui;
    NoProgress progress;
    std::unique_ptr<GelDocument> doc;
};

// A three-character extension is replaced; any other name keeps all of its characters and
// gets the extension appended, so that the companions stay in the image's folder and never
// take the name of another file.
TEST(SegFile, CompanionNamesReplaceAThreeCharacterExtensionOrAppendOne) {
    const struct {
        const char* Caption;
        const char* Seg;
        const char* List;
    } cases[] = {
        {"/gels/g1.bmp", "/gels/g1.SEG", "/gels/g1.TXT"},
        {"C:\\gels\\g1.BMP", "C:\\gels\\g1.SEG", "C:\\gels\\g1.TXT"},
        {"g.bmp", "g.SEG", "g.TXT"},
        {"G.BMP", "G.SEG", "G.TXT"},
        {"sub/ab", "sub/ab.SEG", "sub/ab.TXT"},
        {"ab", "ab.SEG", "ab.TXT"},
        {"x.b", "x.b.SEG", "x.b.TXT"},
        {"a.b.c", "a.b.c.SEG", "a.b.c.TXT"},
        {"scan.tiff", "scan.tiff.SEG", "scan.tiff.TXT"},
        {"plasma.01.bmp", "plasma.01.SEG", "plasma.01.TXT"},
        {"/data.bmp/gel", "/data.bmp/gel.SEG", "/data.bmp/gel.TXT"},
        {"/data.d/gel", "/data.d/gel.SEG", "/data.d/gel.TXT"},
        {"/x./ab", "/x./ab.SEG", "/x./ab.TXT"},
        {"/lab.v2/g.bmp", "/lab.v2/g.SEG", "/lab.v2/g.TXT"},
    };
    // Only a dot in the last path component followed by exactly three characters counts as an
    // extension, whatever its case. So '/data.bmp/gel' and 'x.b' get the extension appended.
    for (const auto& c : cases) {
        EXPECT_EQ(SegFileName(c.Caption), c.Seg) << c.Caption;
        EXPECT_EQ(SpotListFileName(c.Caption), c.List) << c.Caption;
    }
}

TEST_F(SegGel, OpeningWithoutSegmentationFileSaysSoAndGivesTheEmptyAnalysis) {
    // Exactly one Information message with an Ok button, naming the missing file. The empty
    // analysis is marked modified, dated today and covers the whole image, up to W - 1 and H - 1.
    ASSERT_EQ(ui.Asked.size(), 1u);
    const TStringHashtable noLanguage;
    EXPECT_EQ(ui.Asked[0].Title.Resolve(noLanguage), "Info");
    EXPECT_EQ(ui.Asked[0].Text.Resolve(noLanguage), "File " + segPath + " ");
    EXPECT_EQ(ui.Asked[0].Text.Keys(), std::vector<std::string>{"KannNichtGeöffnetWerden"});
    EXPECT_EQ(ui.Asked[0].ButtonSet, Buttons::Ok);
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::Information);
    EXPECT_TRUE(doc->Modified);
    EXPECT_EQ(doc->CreationDate, Today());
    EXPECT_EQ(doc->Geometry[RegionX1], W - 1);
    EXPECT_EQ(doc->Geometry[RegionY1], H - 1);
}

TEST_F(SegGel, SaveWritesEveryBlockAtItsOffset) {
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    EXPECT_FALSE(doc->Modified);
    const std::string seg = ReadFileBytes(segPath);
    ASSERT_EQ(seg.size(), 61284u);  // 51284 + 2 * 100 * 50
    // The current magic comes first, then the creation date as stored and the last change, which
    // the save sets to today.
    EXPECT_EQ(seg.substr(0, 8), "SEG1.01a");
    EXPECT_EQ(Get<double>(seg, 8), 36000.25);
    EXPECT_EQ(Get<double>(seg, 16), Today());
    EXPECT_EQ(std::memcmp(seg.data() + 24, doc->Comment.data(), 200), 0);

    struct Word {
        std::size_t At;
        int16_t Value;
    };
    // Row 2 holds flags, row 3 print marks and row 4 an entry at 1500; ParamsAt + 14 is RegionSet.
    // Labels of 0xFFFE and 0x8001 read back as negative words.
    const Word words[] = {
        {RowEntry(0, 1), 20},
        {RowEntry(1, 2), 30},
        {RowEntry(2, 4), -1},
        {RowEntry(3, 1), 1},
        {RowEntry(4, 1500), 1},
        {RowEntry(0, 5), 5},
        {ParamsAt, 3},
        {ParamsAt + 2, 9},
        {ParamsAt + 6, 13},
        {ParamsAt + 14, 1},
        {LabelsAt, 2},
        {LabelsAt + 2 * (W * H - 1), -2},
        {LabelsAt + 2 * (25 * W + 49), static_cast<int16_t>(0x8001)},
        // Pixel (20, 20) of the disc: 1-based row 20 from the top is memory row H - 20.
        {LabelsAt + 2 * ((H - 20) * W + 19), 1},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(word.At);
        EXPECT_EQ(Get<int16_t>(seg, word.At), word.Value);
    }
    struct Single {
        std::size_t At;
        float Value;
    };
    // Single rows 5 to 10 hold area, intensity, minimum OD, maximum OD, pI and molecular weight.
    // Geometry offsets 28 to 36 hold the region.
    const Single singles[] = {
        {RowEntry(5, 1), 12.5f},     {RowEntry(6, 2), 1000.375f}, {RowEntry(8, 1), 2.5f},
        {RowEntry(9, 4), 7.0f},      {RowEntry(10, 1500), 9.0f},  {GeometryAt, 0.01f},
        {GeometryAt + 4, 1.5f},      {GeometryAt + 24, 1.0f},     {GeometryAt + 28, 2.0f},
        {GeometryAt + 32, H - 1.0f}, {GeometryAt + 36, W - 1.0f},
    };
    for (const Single& single : singles) {
        SCOPED_TRACE(single.At);
        EXPECT_EQ(Get<float>(seg, single.At), single.Value);
    }
    EXPECT_TRUE(std::signbit(Get<float>(seg, RowEntry(7, 1))));  // -0.0 stays -0.0
}

TEST_F(SegGel, SpotListHasALineForEachExistingSpot) {
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    // Spot 3 is deleted and spot 5 lies beyond SpotCount. Spot 1 is the disc, 2 and 4 are
    // single pixels: all three fill their disc (quality 10). pI from the markers 1 (x 20,
    // 4.0) and 4 (x 80, 7.0); the molecular weight of the only marker, spot 2, everywhere.
    EXPECT_EQ(ReadFileBytes(listPath), SpotListHeader +
                                           "1\t20\t20\t0\t12,50\t3,25\t10,00\t4,0\t45,5\r\n"
                                           "2\t60\t30\t1\t0,12\t1000,38\t10,00\t6,0\t45,5\r\n"
                                           "4\t80\t40\t-1\t0,00\t0,00\t10,00\t7,0\t45,5\r\n");
    // Spot 2's pI is traced linearly between the markers: 4.0 + (60 - 20) / (80 - 20) x (7.0 -
    // 4.0) = 6.0. The file's text must also equal SpotListText.
    EXPECT_EQ(ReadFileBytes(listPath), SpotListText(*doc));
}

TEST(SegFile, SpotListNumbers) {
    struct Case {
        float Value;
        int Decimals;
        const char* Text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // With two decimals, exact ties round to the even digit (0.125 to 0,12, 0.375 to 0,38). A
    // result that rounds to zero has no minus sign, and NaN and infinities print as zero.
    const Case cases[] = {
        {12.5f, 2, "12,50"},          {3.25f, 2, "3,25"},  {12.35f, 2, "12,35"},
        {0.125f, 2, "0,12"},          {0.375f, 2, "0,38"}, {-3.5f, 1, "-3,5"},
        {-0.001f, 2, "0,00"},         {-0.0f, 1, "0,0"},   {1e10f, 1, "10000000000,0"},
        {123456.79f, 2, "123456,79"}, {nan, 2, "0,00"},    {-inf, 1, "0,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpotListNumber(c.Value, c.Decimals), c.Text) << c.Value;
    }
}

TEST_F(SegGel, LoadAndSaveReproduceTheFileExceptLastChange) {
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    std::string written = ReadFileBytes(segPath);
    Put(written, 16, 1000.5);  // an old LastChange, so that the new one shows
    WriteFileBytes(segPath, written);
    const std::string list = ReadFileBytes(listPath);

    ASSERT_TRUE(Reopen());
    // A file written by Save is accepted without a question and not marked modified, and
    // LastChange is read as stored.
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_FALSE(doc->Modified);
    EXPECT_TRUE(doc->SpotsValid);
    EXPECT_EQ(doc->LastChange, 1000.5);
    EXPECT_EQ(doc->SpotCount, 4);       // the largest label
    EXPECT_EQ(doc->Spots.SpotX[5], 5);  // the table is taken as stored
    ASSERT_TRUE(doc->Save(ui, progress));

    std::string again = ReadFileBytes(segPath);
    // Saving sets offset 16 to today; with it patched back, every other byte matches the first
    // save.
    EXPECT_EQ(Get<double>(again, 16), Today());
    Put(again, 16, 1000.5);
    EXPECT_TRUE(again == written);
    EXPECT_EQ(ReadFileBytes(listPath), list);
}

TEST_F(SegGel, RegionSetZeroResetsTheRegionMaximum) {
    struct Case {
        int16_t RegionSet;
        float StoredX1, StoredY1;
        float X1, Y1;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With RegionSet 0 the stored maximum is replaced by W - 1 and H - 1 without being checked, so
    // NaN and 1e30 pass; with RegionSet 1 it is kept. RegionX0 stays 2 either way.
    const Case cases[] = {
        {0, 7, 3, W - 1, H - 1},
        {1, 7, 3, 7, 3},
        {0, nan, 1e30f, W - 1, H - 1},  // not used, so not refused either
    };
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    const std::string saved = ReadFileBytes(segPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StoredX1);
        std::string seg = saved;
        Put(seg, ParamsAt + 14, c.RegionSet);
        Put(seg, GeometryAt + 36, c.StoredX1);
        Put(seg, GeometryAt + 32, c.StoredY1);
        WriteFileBytes(segPath, seg);
        ASSERT_TRUE(Reopen());
        EXPECT_TRUE(ui.Asked.empty());
        EXPECT_EQ(doc->Geometry[RegionX1], c.X1);
        EXPECT_EQ(doc->Geometry[RegionY1], c.Y1);
        EXPECT_EQ(doc->Geometry[RegionX0], 2.0f);
    }
}

// An older-format file built byte by byte.
struct OldSeg {
    std::string CreationDate = "05.03.1998";
    std::string LastChange = "17.11.1999";
    std::string Comment = "ab\r\nc";
    bool CommentTerminated = true;
    int DateLength = -1;  // length byte of the creation date; -1: its true length

    std::string Bytes(int width, int height) const {
        // The older layout starts its tables at 30 instead of 224, its singles at 15030,
        // parameters at 51030 and geometry at 51050. A string follows at 51090, the comment at
        // 51101 and the labels at 51301.
        std::string bytes(51301 + 2 * width * height, '\0');
        std::memcpy(bytes.data(), "SEG1.00d", 8);
        const auto putString = [&bytes](std::size_t at, const std::string& text, int length) {
            // A string is a length byte followed by its characters; DateLength lets a test write a
            // length that differs from the text.
            bytes[at] = static_cast<char>(length < 0 ? text.size() : length);
            std::memcpy(bytes.data() + at + 1, text.data(), text.size());
        };
        // Dates are stored as text, at 8 and 19, not as doubles.
        putString(8, CreationDate, DateLength);
        putString(19, LastChange, -1);
        putString(51090, "unused", -1);
        Put<int16_t>(bytes, 30, 3);                      // SpotX[1]
        Put<int16_t>(bytes, 30 + 3000, 2);               // SpotY[1]
        Put<int16_t>(bytes, 30 + 3 * 3000 + 2, 1);       // SpotPrint[2]
        Put<float>(bytes, 15030, 1.75f);                 // SpotArea[1]
        Put<float>(bytes, 15030 + 5 * 6000 + 4, 66.0f);  // SpotMW[2]
        Put<int16_t>(bytes, 51030 + 6, 17);              // AreaParam
        Put<int16_t>(bytes, 51030 + 14, 1);              // RegionSet
        Put<float>(bytes, 51050, 0.5f);                  // PixelArea
        Put<float>(bytes, 51050 + 36, width - 2.0f);     // RegionX1
        Put<float>(bytes, 51050 + 32, height - 2.0f);    // RegionY1
        std::memcpy(bytes.data() + 51101, Comment.data(),
                    std::min<std::size_t>(Comment.size(), 200));
        if (!CommentTerminated) {
            // Without a terminator, the rest of the 200 comment bytes is filled with 'y', so no
            // zero byte follows the text.
            std::fill_n(bytes.data() + 51101 + Comment.size(), 200 - Comment.size(), 'y');
        }
        // Labels again run from the bottom row: 1 at the bottom-left, 2 at the top-right.
        Put<int16_t>(bytes, 51301, 1);                             // bottom-left label
        Put<int16_t>(bytes, 51301 + 2 * (width * height - 1), 2);  // top-right label
        return bytes;
    }
};

// An 8 x 6 gel: column 3 (0-based) holds grey values up to 77, and the last four columns
// 4..7 have black top pixels in columns 4, 6 and 7 only.
uint8_t EdgeGrey(int x, int row) {
    // Rows are memory rows, 0 at the bottom, so row 5 is the top picture row. Column 7 is black in
    // every row, and column 5 only below its top.
    const int top = 5;  // memory row of the top picture row
    switch (x) {
        case 3:
            return static_cast<uint8_t>(row == 2 ? 77 : 20 + row);
        case 4:
        case 6:
            return row == top ? 0 : 40;
        case 7:
            return row == top ? 0 : 0;
        case 5:
            return row == top ? 9 : 0;
        default:
            return 120;
    }
}

TEST(OldSegFile, IsConvertedRepairedAndMarkedModified) {
    TempDir dir;
    const std::string image = dir.File("old.bmp");
    WriteFileBytes(image, MakeBmpBytes(8, 6, EdgeGrey));
    WriteFileBytes(dir.File("old.SEG"), OldSeg().Bytes(8, 6));
    GelDocument doc;
    ScriptedUserInterface ui;
    NoProgress progress;
    ASSERT_TRUE(doc.Open(image, ui, progress));
    EXPECT_TRUE(ui.Asked.empty());
    // An older file opens without a question but marked modified, and its dates are parsed from
    // their dd.mm.yyyy text.
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.CreationDate, DateFromCivil({1998, 3, 5}));
    EXPECT_EQ(doc.LastChange, DateFromCivil({1999, 11, 17}));
    // The comment gains a CR at its end: "ab\r\nc" becomes "ab\r\nc\r".
    EXPECT_STREQ(doc.Comment.data(), "ab\r\nc\r");
    EXPECT_EQ(doc.Spots.SpotX[1], 3);
    EXPECT_EQ(doc.Spots.SpotY[1], 2);
    EXPECT_EQ(doc.Spots.SpotPrint[2], 1);
    EXPECT_EQ(doc.Spots.SpotArea[1], 1.75f);
    EXPECT_EQ(doc.Spots.SpotMW[2], 66.0f);
    EXPECT_EQ(doc.QuantParams[AreaParam], 17);
    EXPECT_EQ(doc.Geometry[PixelArea], 0.5f);
    EXPECT_EQ(doc.Geometry[RegionX1], 6.0f);
    // The file's first label lands at the bottom-left, Item0(0, 5), and its last at the top-right.
    // SpotCount becomes the largest label, 2.
    EXPECT_EQ(doc.Labels.Item0(0, 5), 1);
    EXPECT_EQ(doc.Labels.Item0(7, 0), 2);
    EXPECT_EQ(doc.SpotCount, 2);
    // Columns 4, 6 and 7 started black at the top and take 77 everywhere; column 5 stays.
    for (int y = 0; y < 6; ++y) {
        SCOPED_TRACE(y);
        // Column 3 is left as drawn. The 77 that columns 4, 6 and 7 take is also column 3's
        // largest grey.
        EXPECT_EQ(doc.ImageData.Pixel0(4, y), 77);
        EXPECT_EQ(doc.ImageData.Pixel0(5, y), y == 0 ? 9 : 0);
        EXPECT_EQ(doc.ImageData.Pixel0(6, y), 77);
        EXPECT_EQ(doc.ImageData.Pixel0(7, y), 77);
        EXPECT_EQ(doc.ImageData.Pixel0(3, y), EdgeGrey(3, 5 - y));
    }

    // Saved in the current format and read back as it is.
    ASSERT_TRUE(doc.Save(ui, progress));
    // 51284 bytes of header and tables, plus two bytes for each of the 48 pixels.
    EXPECT_EQ(ReadFileBytes(dir.File("old.SEG")).size(), 51284u + 2 * 8 * 6);
    GelDocument reread;
    ASSERT_TRUE(reread.Open(image, ui, progress));
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_FALSE(reread.Modified);
    EXPECT_EQ(reread.CreationDate, doc.CreationDate);
    EXPECT_STREQ(reread.Comment.data(), "ab\r\nc\r");
    EXPECT_EQ(reread.Spots.SpotMW[2], 66.0f);
    EXPECT_EQ(reread.ImageData.Pixel0(6, 3), 77);
}

TEST(OldSegFile, CommentGetsItsCrOnlyWhereItFits) {
    struct Case {
        std::size_t Length;
        bool Terminated;
        std::size_t Read;
    };
    // Length 0 reads as a lone CR; 198 characters fit their CR within 199; 199 leave no room for
    // it; 200 characters without a terminator are cut to 199.
    const Case cases[] = {{0, true, 1}, {198, true, 199}, {199, true, 199}, {200, false, 199}};
    TempDir dir;
    const std::string image = dir.File("old.bmp");
    WriteFileBytes(image, MakeBmpBytes(4, 3, [](int, int) -> uint8_t { return 200; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Length);
        OldSeg old;
        old.Comment = std::string(c.Length, 'k');
        old.CommentTerminated = c.Terminated;
        WriteFileBytes(dir.File("old.SEG"), old.Bytes(4, 3));
        GelDocument doc;
        ScriptedUserInterface ui;
        NoProgress progress;
        ASSERT_TRUE(doc.Open(image, ui, progress));
        ASSERT_TRUE(ui.Asked.empty());
        const std::string comment = doc.Comment.data();
        EXPECT_EQ(comment.size(), c.Read);
        EXPECT_EQ(comment.back() == '\r', c.Length < 199);
        // Narrower than five columns: nothing to repair, nothing read outside the image.
        EXPECT_EQ(doc.ImageData.Pixel0(3, 0), 200);
    }
}

// A file that is damaged or belongs to another image is refused as a whole: the document
// gets the empty analysis and the file stays exactly as it was.
struct Damage {
    const char* Name;
    std::string Key;  // expected reason; empty: the file is accepted
    std::function<void(std::string& seg)> Apply;
    bool Old = false;  // start from an older-format file instead
};

class DamagedSegFile : public SegGel, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSegFile, IsRefusedAsAWhole) {
    const Damage& damage = GetParam();
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    // The analysis is saved first, so a valid file and spot list exist. An Old case replaces the
    // file with an older-format one for the same 100 x 50 image.
    std::string seg = damage.Old ? OldSeg().Bytes(W, H) : ReadFileBytes(segPath);
    damage.Apply(seg);
    WriteFileBytes(segPath, seg);
    const std::string list = ReadFileBytes(listPath);

    ASSERT_TRUE(Reopen());
    const TStringHashtable noLanguage;
    // An accepted file brings its analysis back, so some spot is counted.
    if (damage.Key.empty()) {
        EXPECT_TRUE(ui.Asked.empty());
        EXPECT_GT(doc->SpotCount, 0);
        return;
    }
    ASSERT_EQ(ui.Asked.size(), 1u);
    EXPECT_EQ(ui.Asked[0].Title.Resolve(noLanguage), "Info");
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::Information);
    // An unknown magic is reported with its own key alone; every other refusal follows the general
    // key with its reason.
    if (damage.Key == "SpotdatenAlt") {
        EXPECT_EQ(ui.Asked[0].Text.Keys(), std::vector<std::string>{"SpotdatenAlt"});
    } else {
        EXPECT_EQ(ui.Asked[0].Text.Keys(),
                  (std::vector<std::string>{"SegDateiUngültig", damage.Key}));
        EXPECT_EQ(ui.Asked[0].Text.Resolve(noLanguage), "File " + segPath + " \r\n");
    }
    // A refusal gives the same empty analysis as a missing file: no spots, labels or parameters, a
    // region over the whole image and an empty comment.
    EXPECT_TRUE(doc->Modified);
    EXPECT_EQ(doc->SpotCount, 0);
    EXPECT_EQ(doc->ExistingSpots(), 0);
    EXPECT_EQ(doc->Spots.SpotX[1], 0);
    EXPECT_EQ(doc->Labels.Item(20, 20), 0);
    EXPECT_EQ(doc->QuantParams, TQuantParams{});
    EXPECT_EQ(doc->Geometry[RegionX1], W - 1);
    EXPECT_EQ(doc->Comment[0], '\0');
    // Opening never writes: the refused file is there for the user to rescue.
    EXPECT_TRUE(ReadFileBytes(segPath) == seg);
    EXPECT_EQ(ReadFileBytes(listPath), list);
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// Each case changes one thing in a file the reader otherwise accepts, and the key is the reason
// the message gives. Sizes are compared exactly, so a byte more or less is refused. So are an old
// magic on a current-size file and 100 extra bytes, the labels of an image one column wider.
const Damage Damages[] = {
    {"UnknownMagic", "SpotdatenAlt", [](std::string& s) { s[7] = 'b'; }},
    {"EmptyFile", "SegGrößeFalsch", [](std::string& s) { s.clear(); }},
    {"OnlyTheMagic", "SegGrößeFalsch", [](std::string& s) { s.resize(8); }},
    {"Truncated", "SegGrößeFalsch", [](std::string& s) { s.pop_back(); }},
    {"Padded", "SegGrößeFalsch", [](std::string& s) { s.push_back('\0'); }},
    {"OfAWiderImage", "SegGrößeFalsch", [](std::string& s) { s.append(2 * 50, '\0'); }},
    {"OldMagicCurrentSize", "SegGrößeFalsch", [](std::string& s) { s[6] = '0', s[7] = 'd'; }},
    {"LabelAbove1500", "SegNummerUngültig",
     [](std::string& s) { Put<int16_t>(s, LabelsAt + 2 * 777, 1501); }},
    {"LargestLabel", "SegNummerUngültig",
     [](std::string& s) { Put<int16_t>(s, s.size() - 2, 32767); }},
    {"NaNArea", "SegZahlUngültig", [](std::string& s) { Put(s, RowEntry(5, 700), NaN); }},
    {"InfiniteMolecularWeight", "SegZahlUngültig",
     [](std::string& s) { Put(s, RowEntry(10, 1500), -Inf); }},
    {"InfinitePixelArea", "SegZahlUngültig", [](std::string& s) { Put(s, GeometryAt, Inf); }},
    {"NaNCreationDate", "SegZahlUngültig",
     [](std::string& s) { Put(s, 8, std::numeric_limits<double>::quiet_NaN()); }},
    {"DateBeyondYear9999", "SegZahlUngültig", [](std::string& s) { Put(s, 16, 1e300); }},
    {"DateBeforeYear1", "SegZahlUngültig", [](std::string& s) { Put(s, 8, -700000.0); }},
    {"ReferencePointRightOfTheImage", "SegPunktAußerhalb",
     [](std::string& s) { Put<int16_t>(s, RowEntry(0, 2), 101); }},
    {"ReferencePointAboveTheImage", "SegPunktAußerhalb",
     [](std::string& s) { Put<int16_t>(s, RowEntry(1, 2), 0); }},
    {"ReferencePointBelowTheImage", "SegPunktAußerhalb",
     [](std::string& s) {
         // Spot 1400 lies far beyond SpotCount, yet its y of 51, one below the image, is refused,
         // so entries beyond SpotCount are checked too.
         Put<int16_t>(s, RowEntry(1, 1400), 51), Put<int16_t>(s, RowEntry(0, 1400), 1);
     }},
    {"RegionBeyondTheRightEdge", "SegPunktAußerhalb",
     [](std::string& s) { Put(s, GeometryAt + 36, 100.0f); }},
    {"RegionLeftOfTheImage", "SegPunktAußerhalb",
     [](std::string& s) { Put(s, GeometryAt + 28, -1.0f); }},
    {"RegionNaN", "SegZahlUngültig", [](std::string& s) { Put(s, GeometryAt + 24, NaN); }},
    {"OldDateNotADay", "SegDatumUngültig",
     [](std::string& s) { std::memcpy(s.data() + 9, "31.02", 5); }, true},
    {"OldDateTwoDigitYear", "SegDatumUngültig", [](std::string& s) { s[8] = 8; }, true},
    {"OldDateLongerThanTen", "SegDatumUngültig", [](std::string& s) { s[19] = 11; }, true},
    {"OldDateLetters", "SegDatumUngültig",
     [](std::string& s) { std::memcpy(s.data() + 9, "ab.cd.efgh", 10); }, true},
    {"OldDateEmpty", "SegDatumUngültig", [](std::string& s) { s[8] = 0; }, true},
    {"OldTruncated", "SegGrößeFalsch", [](std::string& s) { s.resize(51301); }, true},
    // Accepted: what the program itself may leave in a file.
    {"RemovedSpotsAndNegativeLabels", "",
     [](std::string& s) {
         // Labels -2 and -300 are background, like 0xFFFE and 0x8001.
         Put<int16_t>(s, LabelsAt + 2 * 5, -2), Put<int16_t>(s, LabelsAt, -300);
     }},
    {"DeletedSpotWithAnyPosition", "",
     [](std::string& s) {
         // A negative x marks spot 9 as deleted, and its y of 900 then goes unchecked.
         Put<int16_t>(s, RowEntry(0, 9), -4), Put<int16_t>(s, RowEntry(1, 9), 900);
     }},
    {"Label1500", "", [](std::string& s) { Put<int16_t>(s, LabelsAt + 2 * 9, 1500); }},
    {"OldFormat", "", [](std::string&) {}, true},
};

// Each case is named by its Name field in the test output.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSegFile, ::testing::ValuesIn(Damages),
                         [](const auto& info) { return std::string(info.param.Name); });

// Saving runs out of space (the file size limit of a child process fails a write the way a
// full disk does): all three files keep their old bytes, even when only the analysis did not
// fit, and the user is told which file could not be written.
TEST_F(SegGel, SaveThatRunsOutOfSpaceKeepsTheOldFiles) {
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    const std::string oldImage = ReadFileBytes(imagePath);
    const std::string oldSeg = ReadFileBytes(segPath);
    const std::string oldList = ReadFileBytes(listPath);

    struct Case {
        rlim_t Limit;
        std::string FailedFile;
        bool ImageWritten;
    };
    // The image has 1078 + 5000 bytes, the segmentation file 61284.
    const Case cases[] = {{4096, imagePath, false}, {30000, segPath, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Limit);
        // The save runs in a child, so the size limit and the changed document stay there.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Changing a pixel and a reference point means both the image and the analysis need
            // writing.
            doc->ImageData.Pixel(1, 1) = 0;
            doc->Spots.SpotX[1] = 21;
            doc->Modified = true;
            // With SIGXFSZ ignored, a write beyond RLIMIT_FSIZE fails with an error instead of
            // ending the process.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.Limit, c.Limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            ui.Asked.clear();
            const bool saved = doc->Save(ui, progress);
            const TStringHashtable noLanguage;
            const bool told =
                ui.Asked.size() == 1 &&
                ui.Asked[0].Text.Resolve(noLanguage) == "File " + c.FailedFile + " " &&
                ui.AskedKeys() == std::vector<std::string>{"KannNichtErstelltWerden"};
            // Exits with 0 only when the save failed, named the file once and left Modified set.
            _exit(saved ? 11 : !told ? 12 : !doc->Modified ? 13 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(ReadFileBytes(segPath) == oldSeg);
        EXPECT_EQ(ReadFileBytes(listPath), oldList);
        // ImageWritten is false in both cases: even when the image fits, it keeps its old bytes
        // once the segmentation file fails.
        EXPECT_EQ(ReadFileBytes(imagePath) == oldImage, !c.ImageWritten);
        // The image is restored anyway, so the next case starts from the old image.
        WriteFileBytes(imagePath, oldImage);
        // Only the three files may remain in the folder.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names.size(), 3u) << "a temporary file was left behind";
    }
}

// A write-protected file of the three keeps the save from replacing any of them.
TEST_F(SegGel, SaveLeavesWriteProtectedFilesAndTheirCompanionsAlone) {
    Analyse();
    ASSERT_TRUE(doc->Save(ui, progress));
    ::chmod(dir.Path().c_str(), 0777);  // the folder stays writable for everybody
    const std::string paths[] = {imagePath, segPath, listPath};
    std::string old[3];
    for (int i = 0; i < 3; ++i) {
        old[i] = ReadFileBytes(paths[i]);
        // All three start writable, so each pass protects exactly one.
        ASSERT_EQ(::chmod(paths[i].c_str(), 0666), 0);
    }
    for (const std::string& protectedPath : paths) {
        SCOPED_TRACE(protectedPath);
        ASSERT_EQ(::chmod(protectedPath.c_str(), 0444), 0);
        // The check's return value becomes result: 0 only when the save failed, named the
        // protected file and left Modified set.
        const int result = testing::RunUnprivileged([&] {
            doc->ImageData.Pixel(1, 1) = 0;
            doc->Spots.SpotX[1] = 21;
            doc->Modified = true;
            ui.Asked.clear();
            const bool saved = doc->Save(ui, progress);
            const TStringHashtable noLanguage;
            const bool told =
                ui.Asked.size() == 1 &&
                ui.Asked[0].Text.Resolve(noLanguage) == "File " + protectedPath + " " &&
                ui.AskedKeys() == std::vector<std::string>{"KannNichtErstelltWerden"};
            return saved ? 11 : !told ? 12 : !doc->Modified ? 13 : 0;
        });
        EXPECT_EQ(result, 0);
        // Every one of the three files must keep its old bytes, not only the protected one.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(ReadFileBytes(paths[i]) == old[i]) << paths[i];
        }
        // Made writable again before the next file is protected.
        ASSERT_EQ(::chmod(protectedPath.c_str(), 0666), 0);
    }
}

// The three files are saved together: a spot list that cannot be written keeps the analysis
// from being saved as well.
TEST_F(SegGel, SpotListThatCannotBeWrittenIsReportedAndNothingIsSaved) {
    Analyse();
    const std::string oldImage = ReadFileBytes(imagePath);
    // Flipping a pixel means the image needs writing too.
    doc->ImageData.Pixel(1, 1) ^= 0xFF;
    std::filesystem::create_directory(listPath);  // in the way of the spot list
    EXPECT_FALSE(doc->Save(ui, progress));
    const TStringHashtable noLanguage;
    ASSERT_EQ(ui.Asked.size(), 2u);  // the missing file on opening, then the failure
    EXPECT_EQ(ui.Asked[1].Text.Resolve(noLanguage), "File " + listPath + " ");
    EXPECT_EQ(ui.Asked[1].Text.Keys(), std::vector<std::string>{"KannNichtErstelltWerden"});
    EXPECT_TRUE(doc->Modified);
    // The segmentation file is never created, the image keeps its bytes and the directory in the
    // list's way stays empty.
    EXPECT_FALSE(std::filesystem::exists(segPath));
    EXPECT_TRUE(ReadFileBytes(imagePath) == oldImage);
    EXPECT_TRUE(std::filesystem::is_empty(listPath));
}

TEST_F(SegGel, WriterNeverWritesAFileTheReaderRefuses) {
    Analyse();
    // Values the reader would refuse: a NaN area, a reference point outside the 100 x 50 image, a
    // region beyond it, an infinite date, label 4000 above 1500 and a comment without a
    // terminator.
    doc->Spots.SpotArea[3] = NaN;
    doc->Spots.SpotX[2] = 300;
    doc->Spots.SpotY[2] = -5;
    doc->Geometry[RegionX1] = 250.0f;
    doc->Geometry[RegionY0] = -Inf;
    doc->CreationDate = std::numeric_limits<double>::infinity();
    doc->Labels.Item(3, 3) = 4000;
    doc->Comment.fill('q');
    ASSERT_TRUE(doc->Save(ui, progress));

    // The saved file opens without a question because the writer replaced each such value. Reading
    // back shows the NaN area as 0, x 300 as W, y -5 as 1, RegionX1 as W - 1, -Inf as 0, the date
    // as today, the label as 0 and the comment cut to 199 characters.
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_EQ(doc->Spots.SpotArea[3], 0.0f);
    EXPECT_EQ(doc->Spots.SpotX[2], W);
    EXPECT_EQ(doc->Spots.SpotY[2], 1);
    EXPECT_EQ(doc->Geometry[RegionX1], W - 1);
    EXPECT_EQ(doc->Geometry[RegionY0], 0.0f);
    EXPECT_EQ(doc->CreationDate, Today());
    EXPECT_EQ(doc->Labels.Item(3, 3), 0);
    EXPECT_EQ(std::string(doc->Comment.data()), std::string(199, 'q'));
}

}  // namespace
}  // namespace gelmira
