// The matchset file by itself: where each field lies, that a written file reads back as it
// was, and which files are refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "matching/MatchFile.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// Appends every written block, in order, to Bytes. Reads always fail, so it serves only as a write
// target.
class MemoryFile final : public BinaryFile {
public:
    std::string Bytes;
    bool BlockRead(void*, std::size_t) override { return false; }
    bool BlockWrite(const void* buffer, std::size_t size) override {
        Bytes.append(static_cast<const char*>(buffer), size);
        return true;
    }
};

// Reads a T at a byte offset in host byte order; memcpy needs no alignment.
template <typename T>
T At(const std::string& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Overwrites sizeof(T) bytes in place; the offset must leave room for them inside the string.
template <typename T>
void Put(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A matchset with something distinctive in every field.
void Fill(MatchType& matchset) {
    matchset.Table.Item(1, 1) = 11;
    matchset.Table.Item(3, 2) = 77;
    // The highest row and gel the table holds, with spot 1500, the largest number the reader
    // accepts.
    matchset.Table.Item(15000, 10) = 1500;
    matchset.SpotData.Item(2, DataY, 5) = 0xBEEF;
    matchset.SpotData.Item(10, DataStatus, 1500) = Paired;
    matchset.SpotValues.Item(2, ValueInten, 1250) = 12.5f;
    matchset.SpotValues.Item(1, ValueArea, 1) = -3.0f;
    matchset.SpotValues.Item(3, ValueMW, 1251) = 99.0f;  // beyond what the file holds
    // One count per gel, for ten gels.
    matchset.SpotCounts = {1500, 0, 7, 0, 0, 0, 0, 0, 0, 1};
    matchset.Spare[0] = 0xA5;
    matchset.Spare[39] = 0x5A;
    matchset.RowCount = 15000;
    matchset.LandmarkCount = 3;
}

std::string Written(const MatchType& matchset, const std::vector<std::string>& gelFiles) {
    MemoryFile file;
    EXPECT_TRUE(WriteMatchFile(file, matchset, gelFiles));
    return file.Bytes;
}

const std::vector<std::string> TwoGels = {"/gels/a.bmp", "/data/second gel.bmp"};

// Offsets and element orders checked by hand, independently of the reader.
TEST(MatchFile, PutsEveryFieldWhereTheFormatSays) {
    MatchType matchset;
    Fill(matchset);
    const std::string bytes = Written(matchset, TwoGels);
    // The size adds up as follows: 9 header bytes; Table 15000 rows x 10 gels x 2 = 300000;
    // SpotData 1500 x 5 x 10 x 2 = 150000; SpotValues 1250 x 6 x 10 x 4 = 300000; counts 20; Spare
    // 40; RowCount and LandmarkCount 4; ten name slots 2560. The total is 752633.
    ASSERT_EQ(bytes.size(), 752633u);
    EXPECT_EQ(bytes.substr(0, 9), std::string("\x08MAT1.01a"));
    // Table: gel 10's rows first; (row r, gel i) at element (10 - i) * 15000 + r - 1.
    EXPECT_EQ(At<uint16_t>(bytes, 9 + 2 * (9 * 15000 + 0)), 11);
    EXPECT_EQ(At<uint16_t>(bytes, 9 + 2 * (8 * 15000 + 2)), 77);
    EXPECT_EQ(At<uint16_t>(bytes, 9 + 2 * 14999), 1500);
    // SpotData: (gel i, attribute a, spot s) at (s - 1) * 50 + (a - 1) * 10 + i - 1.
    EXPECT_EQ(At<uint16_t>(bytes, 300009 + 2 * (4 * 50 + 2 * 10 + 1)), 0xBEEF);
    EXPECT_EQ(At<uint16_t>(bytes, 300009 + 2 * (1499 * 50 + 4 * 10 + 9)), Paired);
    // SpotValues: (gel i, attribute a, spot s) at (s - 1) * 60 + (a - 1) * 10 + i - 1.
    EXPECT_EQ(At<float>(bytes, 450009 + 4 * (1249 * 60 + 1 * 10 + 1)), 12.5f);
    EXPECT_EQ(At<float>(bytes, 450009), -3.0f);
    // Counts start at 750009, two bytes each: gel 1 at +0, gel 3 at +4, gel 10 at +18. Spare
    // follows at 750029 through 750068, then RowCount and LandmarkCount.
    EXPECT_EQ(At<int16_t>(bytes, 750009), 1500);
    EXPECT_EQ(At<int16_t>(bytes, 750009 + 4), 7);
    EXPECT_EQ(At<int16_t>(bytes, 750009 + 18), 1);
    EXPECT_EQ(static_cast<uint8_t>(bytes[750029]), 0xA5);
    EXPECT_EQ(static_cast<uint8_t>(bytes[750068]), 0x5A);
    EXPECT_EQ(At<int16_t>(bytes, 750069), 15000);
    EXPECT_EQ(At<int16_t>(bytes, 750071), 3);
    // Name slots of 256 bytes: length byte, the path, zeros.
    EXPECT_EQ(bytes[750073], 11);
    EXPECT_EQ(bytes.substr(750074, 11), "/gels/a.bmp");
    // The second path has 20 characters, hence the length byte 0x14.
    EXPECT_EQ(bytes.substr(750073 + 256, 21), "\x14/data/second gel.bmp");
    // After the length byte and 11 characters, 244 zeros fill the slot to 256 bytes.
    EXPECT_EQ(bytes.substr(750073 + 12, 244), std::string(244, '\0'));
    // With two gels named, slots 3 to 10 stay all zero.
    EXPECT_EQ(bytes.substr(750073 + 512), std::string(8 * 256, '\0'));
}

// The file holds values for 1250 spots, while the array holds 1500 (90000 floats = 1500 x 6 x 10),
// so spot 1251 reads back as 0. Once that value is zeroed in the original too, the matchset that
// was read writes the same bytes again and its whole value array matches.
TEST(MatchFile, ReadsBackWhatWasWrittenExceptTheValuesBeyondSpot1250) {
    MatchType matchset;
    Fill(matchset);
    const std::string bytes = Written(matchset, TwoGels);

    MatchType read;
    // These are set beforehand so the test can check that parsing leaves them as they were.
    read.IsOpen = true;
    read.FileName = "kept";
    std::vector<std::string> gelFiles;
    ASSERT_EQ(ParseMatchFile(bytes, read, gelFiles).Status, MatchReadStatus::Loaded);
    EXPECT_EQ(gelFiles, TwoGels);
    EXPECT_TRUE(read.IsOpen);
    EXPECT_EQ(read.FileName, "kept");
    EXPECT_EQ(read.SpotValues.Item(3, ValueMW, 1251), 0.0f);
    matchset.SpotValues.Item(3, ValueMW, 1251) = 0.0f;
    EXPECT_EQ(Written(read, gelFiles), bytes);
    EXPECT_EQ(std::memcmp(read.SpotValues.Data.get(), matchset.SpotValues.Data.get(),
                          sizeof(float) * 90000),
              0);
    EXPECT_EQ(read.RowCount, 15000);
    EXPECT_EQ(read.LandmarkCount, 3);
    EXPECT_EQ(read.Spare, matchset.Spare);
    EXPECT_EQ(read.SpotCounts, matchset.SpotCounts);
}

// A slot is 256 bytes including one length byte, so 255 characters is the longest path that fits;
// 256 makes the write fail.
TEST(MatchFile, APathLongerThanASlotIsNotWritten) {
    MatchType matchset;
    MemoryFile file;
    EXPECT_TRUE(WriteMatchFile(file, matchset, {std::string(255, 'p')}));
    EXPECT_FALSE(WriteMatchFile(file, matchset, {std::string(256, 'p')}));
}

// Any byte of the header that differs, the length byte too, makes the file no matchset.
TEST(MatchFile, EveryByteOfTheHeaderCounts) {
    // Each case changes one of the nine header bytes: the length byte to 7, 9 or 0, a letter's
    // case, or another character. Every case must give WrongHeader and leave gelFiles empty.
    MatchType matchset;
    const std::string valid = Written(matchset, TwoGels);
    const struct {
        std::size_t Offset;
        char Byte;
    } cases[] = {{0, 7},   {0, 9},   {0, 0},   {1, 'm'}, {2, 'a'}, {3, 'X'}, {4, '2'},
                 {5, ','}, {6, '1'}, {7, '0'}, {8, 'A'}, {8, 'b'}, {2, 'T'}};
    for (const auto& change : cases) {
        std::string bytes = valid;
        bytes[change.Offset] = change.Byte;
        MatchType read;
        std::vector<std::string> gelFiles;
        EXPECT_EQ(ParseMatchFile(bytes, read, gelFiles).Status, MatchReadStatus::WrongHeader)
            << "byte " << change.Offset << " = " << change.Byte;
        EXPECT_TRUE(gelFiles.empty());
    }
    // A file that is too short for the header is no matchset either; one with the segmentation
    // file's tag neither.
    MatchType read;
    std::vector<std::string> gelFiles;
    // Eight bytes, one short of the header.
    EXPECT_EQ(ParseMatchFile("\x08MAT1.0", read, gelFiles).Status, MatchReadStatus::WrongHeader);
    EXPECT_EQ(ParseMatchFile("", read, gelFiles).Status, MatchReadStatus::WrongHeader);
    // Bytes 1 to 3 are replaced by the other tag, with the rest of the file intact.
    std::string seg = valid;
    seg.replace(1, 3, "SEG");
    EXPECT_EQ(ParseMatchFile(seg, read, gelFiles).Status, MatchReadStatus::WrongHeader);
}

// RowCount is 20 so that 21 landmarks exceed it. Each case damages a copy of one valid file in one
// place and must be refused with the reason key given.
TEST(MatchFile, DamagedFilesAreRefusedWithTheirReason) {
    MatchType matchset;
    Fill(matchset);
    matchset.RowCount = 20;
    const std::string valid = Written(matchset, TwoGels);
    struct Damage {
        const char* What;
        std::string Bytes;
        const char* Reason;
    };
    std::vector<Damage> cases;
    const auto changed = [&valid](auto change) {
        std::string bytes = valid;
        change(bytes);
        return bytes;
    };
    // Any size other than exactly 752633 bytes is refused, whether a byte short, a byte long or
    // only the header.
    cases.push_back({"truncated by one byte", valid.substr(0, valid.size() - 1), "MatchGrößeFalsch"});
    cases.push_back({"truncated to the header", valid.substr(0, 9), "MatchGrößeFalsch"});
    cases.push_back({"one byte more", valid + '\0', "MatchGrößeFalsch"});
    // RowCount must lie in 0 to 15000, and LandmarkCount in 0 to RowCount.
    cases.push_back({"RowCount -1", changed([](std::string& b) { Put<int16_t>(b, 750069, -1); }),
                     "MatchZeilenUngültig"});
    cases.push_back({"RowCount 15001",
                     changed([](std::string& b) { Put<int16_t>(b, 750069, 15001); }),
                     "MatchZeilenUngültig"});
    cases.push_back({"LandmarkCount -1",
                     changed([](std::string& b) { Put<int16_t>(b, 750071, -1); }),
                     "MatchZeilenUngültig"});
    cases.push_back({"more landmarks than rows",
                     changed([](std::string& b) { Put<int16_t>(b, 750071, 21); }),
                     "MatchZeilenUngültig"});
    // 750009 + 6 is gel 4's count; counts must lie in 0 to 1500.
    cases.push_back({"spot count 1501",
                     changed([](std::string& b) { Put<int16_t>(b, 750009 + 6, 1501); }),
                     "MatchSpotzahlUngültig"});
    cases.push_back({"spot count -1",
                     changed([](std::string& b) { Put<int16_t>(b, 750009, -1); }),
                     "MatchSpotzahlUngültig"});
    // Offset 9 holds gel 10, row 1 of the table.
    cases.push_back({"spot 1501 in the first table entry",
                     changed([](std::string& b) { Put<uint16_t>(b, 9, 1501); }),
                     "MatchSpotnummerUngültig"});
    // 300007 is the last table element, gel 1 row 15000; rows past RowCount are checked too.
    cases.push_back({"spot 65535 in gel 1's last row, beyond RowCount",
                     changed([](std::string& b) { Put<uint16_t>(b, 300009 - 2, 65535); }),
                     "MatchSpotnummerUngültig"});
    // Element 40 of SpotData is the status of gel 1's spot 1.
    cases.push_back({"status 5",
                     changed([](std::string& b) { Put<uint16_t>(b, 300009 + 2 * 40, 5); }),
                     "MatchStatusUngültig"});
    // 450007 is SpotData's last element: the status of gel 10's spot 1500.
    cases.push_back({"status 65535 of gel 10's spot 1500",
                     changed([](std::string& b) { Put<uint16_t>(b, 450009 - 2, 65535); }),
                     "MatchStatusUngültig"});
    // A zero byte inside the counted length of the first name.
    cases.push_back({"a zero byte in a name",
                     changed([](std::string& b) { b[750073 + 3] = '\0'; }), "MatchBildnameUngültig"});
    // Slot 2 becomes a byte-for-byte copy of slot 1.
    cases.push_back({"one gel twice", changed([](std::string& b) {
                         b.replace(750073 + 256, 256, b.substr(750073, 256));
                     }),
                     "MatchBildDoppelt"});

    for (const Damage& damage : cases) {
        MatchType read;
        // A marker value and a prefilled list show that a refused parse writes nothing back into
        // either output.
        read.Table.Item(1, 1) = 42;
        std::vector<std::string> gelFiles{"before"};
        const MatchReadResult result = ParseMatchFile(damage.Bytes, read, gelFiles);
        EXPECT_EQ(result.Status, MatchReadStatus::Refused) << damage.What;
        EXPECT_EQ(result.Reason, damage.Reason) << damage.What;
        // Nothing of a refused file is handed out.
        EXPECT_EQ(read.Table.Item(1, 1), 42) << damage.What;
        EXPECT_EQ(read.RowCount, 0) << damage.What;
        EXPECT_EQ(gelFiles, std::vector<std::string>{"before"}) << damage.What;
    }
}

// Slot 2 is zeroed and the second name moved to slot 4. The reader skips the empty slot and
// returns the names in slot order with no gap.
TEST(MatchFile, EmptySlotsAreSkipped) {
    MatchType matchset;
    std::string bytes = Written(matchset, {"/g/1.bmp", "/g/2.bmp"});
    // The second name moves to slot 4.
    bytes.replace(750073 + 3 * 256, 256, bytes.substr(750073 + 256, 256));
    bytes.replace(750073 + 256, 256, std::string(256, '\0'));
    MatchType read;
    std::vector<std::string> gelFiles;
    ASSERT_EQ(ParseMatchFile(bytes, read, gelFiles).Status, MatchReadStatus::Loaded);
    EXPECT_EQ(gelFiles, (std::vector<std::string>{"/g/1.bmp", "/g/2.bmp"}));
}

// ReadMatchFile on a real file: a 1 MiB tail gives the size reason, a four-byte file gives
// WrongHeader, and both a missing file and a directory give Missing.
TEST(MatchFile, ReadsOnlyWhatItNeedsOfAFileOnTheDisk) {
    TempDir dir;
    MatchType matchset;
    Fill(matchset);
    const std::string bytes = Written(matchset, TwoGels);
    const std::string path = dir.File("set.mat");
    MatchType read;
    std::vector<std::string> gelFiles;

    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadMatchFile(path, read, gelFiles).Status, MatchReadStatus::Loaded);
    EXPECT_EQ(read.SpotData.Item(2, DataY, 5), 0xBEEF);
    WriteFileBytes(path, bytes + std::string(1 << 20, 'x'));
    EXPECT_EQ(ReadMatchFile(path, read, gelFiles).Reason, "MatchGrößeFalsch");
    WriteFileBytes(path, "\x08MAT");
    EXPECT_EQ(ReadMatchFile(path, read, gelFiles).Status, MatchReadStatus::WrongHeader);
    EXPECT_EQ(ReadMatchFile(dir.File("none.mat"), read, gelFiles).Status,
              MatchReadStatus::Missing);
    EXPECT_EQ(ReadMatchFile(dir.Path().string(), read, gelFiles).Status,
              MatchReadStatus::Missing);
}

}  // namespace
