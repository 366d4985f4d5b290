/*
 * Checks the raster containers: how TByteArray pads rows to a stride and stores them bottom-up,
 * how TWordArray and the cubes map one-based and zero-based indices to the same element, and how
 * WriteTo and ReadFrom move data through a BinaryFile in blocks. RecordingFile serves as that
 * file, keeping each block size and the written bytes and failing on demand, so the tests can see
 * the split and how a failure ends a transfer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Arrays.h"

namespace gelmira {
namespace {

// Records the size of every block call, and keeps what was written.
class RecordingFile final : public BinaryFile {
public:
    // Size of every BlockRead and BlockWrite call, failed ones included.
    std::vector<std::size_t> Calls;
    std::vector<uint8_t> Bytes;
    std::size_t ReadPosition = 0;
    // Calls numbered above this fail; SIZE_MAX lets every call succeed.
    std::size_t FailAfterCalls = SIZE_MAX;

    bool BlockRead(void* buffer, std::size_t size) override {
        Calls.push_back(size);
        // A read past the stored bytes fails as well, as a short file would.
        if (Calls.size() > FailAfterCalls || ReadPosition + size > Bytes.size()) {
            return false;
        }
        std::memcpy(buffer, Bytes.data() + ReadPosition, size);
        ReadPosition += size;
        return true;
    }
    bool BlockWrite(const void* buffer, std::size_t size) override {
        Calls.push_back(size);
        if (Calls.size() > FailAfterCalls) {
            return false;
        }
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        Bytes.insert(Bytes.end(), bytes, bytes + size);
        return true;
    }
};

TEST(TByteArray, StrideIsWidthRoundedUpToFour) {
    const struct {
        int32_t width;
        int32_t stride;
    } cases[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {101, 104}, {2000, 2000}};
    for (const auto& c : cases) {
        TByteArray raster;
        raster.Init(c.width, 3);
        EXPECT_EQ(raster.Stride, c.stride) << "width " << c.width;
        EXPECT_EQ(raster.Size(), c.stride * 3);
    }
}

TEST(TByteArray, RowsAreStoredBottomUp) {
    TByteArray raster;
    raster.Init(5, 3);
    // Pixel(1, 1) is the top row, which is memory row 2; Pixel(1, 3) the bottom row,
    // which is the start of the buffer.
    EXPECT_EQ(&raster.Pixel(1, 1), raster.At(2 * raster.Stride));
    EXPECT_EQ(&raster.Pixel(1, 3), raster.At(0));
    EXPECT_EQ(&raster.Pixel0(0, 0), &raster.Pixel(1, 1));
    // y = 2 of 3 is memory row 3 - 2 = 1, and x = 5 is byte 4 of that row.
    EXPECT_EQ(&raster.Pixel(5, 2), raster.At(1 * raster.Stride + 4));
    for (int32_t y = 1; y <= 3; ++y) {
        for (int32_t x = 1; x <= 5; ++x) {
            EXPECT_EQ(&raster.Pixel(x, y), &raster.Pixel0(x - 1, y - 1));
        }
    }
}

TEST(TByteArray, InitZeroesPadBytesAndReinitDiscardsContents) {
    TByteArray raster;
    raster.Init(3, 2);
    raster.Pixel(2, 2) = 77;
    // The second Init must clear the 77 along with the pad bytes.
    raster.Init(3, 2);
    for (std::ptrdiff_t i = 0; i < raster.Size(); ++i) {
        EXPECT_EQ(raster.Data[i], 0) << "byte " << i;
    }
}

TEST(TByteArray, CopyFromIsAnIndependentCopy) {
    TByteArray original;
    original.Init(3, 2);
    original.Pixel(3, 1) = 9;
    TByteArray copy;
    copy.CopyFrom(original);
    original.Pixel(3, 1) = 1;
    EXPECT_EQ(copy.Pixel(3, 1), 9);
    EXPECT_EQ(copy.Stride, 4);
}

TEST(TWordArray, OneBasedAndZeroBasedAddressTheSameElement) {
    TWordArray labels;
    labels.Init(7, 4);
    for (int32_t y = 1; y <= 4; ++y) {
        for (int32_t x = 1; x <= 7; ++x) {
            EXPECT_EQ(&labels.Item(x, y), &labels.Item0(x - 1, y - 1));
            // Word rows have no padding: Item(7, 1) is (4 - 1) * 7 + 6 = 27, and Item(1, 4) is 0.
            EXPECT_EQ(&labels.Item(x, y) - labels.Data.get(), (4 - y) * 7 + (x - 1));
        }
    }
}

TEST(TWordCube, LayoutIsXFastestThenYThenZ) {
    TWordCube cube;
    cube.Init(10, 5, 1500);
    EXPECT_EQ(cube.Count(), 75000);
    EXPECT_EQ(cube.NXY, 50);
    EXPECT_EQ(&cube.Item(1, 1, 2) - cube.Data.get(), 50);
    // Unlike the rasters, y counts forward here: (3, 2, 1) is (2 - 1) * 10 + (3 - 1) = 12.
    EXPECT_EQ(&cube.Item(3, 2, 1) - cube.Data.get(), 12);
    EXPECT_EQ(&cube.Item0(2, 1, 0), &cube.Item(3, 2, 1));

    TRealCube reals;
    reals.Init(10, 5, 3);
    // A real takes four bytes, so element 50 starts at byte 200.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&reals.Item(1, 1, 2)), reals.At(50 * 4));
}

TEST(ArrayStreams, TransfersSplitIntoBlocksOf32768Bytes) {
    TWordArray words;
    words.Init(200, 100);  // 20000 words = 40000 bytes
    for (std::ptrdiff_t i = 0; i < words.Count(); ++i) {
        words.Data[i] = static_cast<uint16_t>(i * 7);
    }
    RecordingFile file;
    ASSERT_TRUE(words.WriteTo(file, 20000));
    // 40000 bytes split into one full 32768-byte block and the remaining 7232.
    EXPECT_EQ(file.Calls, (std::vector<std::size_t>{32768, 7232}));
    // Little-endian raw elements in memory order, nothing else.
    ASSERT_EQ(file.Bytes.size(), 40000u);
    // Element 1 holds 7, stored as the bytes 7, 0.
    EXPECT_EQ(file.Bytes[2], 7);
    EXPECT_EQ(file.Bytes[3], 0);

    TWordArray readBack;
    readBack.Init(200, 100);
    file.Calls.clear();
    ASSERT_TRUE(readBack.ReadFrom(file, 20000));
    EXPECT_EQ(file.Calls, (std::vector<std::size_t>{32768, 7232}));
    EXPECT_EQ(std::memcmp(readBack.Data.get(), words.Data.get(), 40000), 0);
}

TEST(ArrayStreams, CountOfZeroOrLessTransfersNothing) {
    TRealCube cube;
    cube.Init(2, 2, 2);
    RecordingFile file;
    EXPECT_TRUE(cube.WriteTo(file, 0));
    EXPECT_TRUE(cube.ReadFrom(file, -5));
    EXPECT_TRUE(file.Calls.empty());
}

TEST(ArrayStreams, AFailingBlockFailsTheTransfer) {
    TWordCube cube;
    cube.Init(100, 100, 5);  // 100000 bytes: four blocks
    RecordingFile file;
    file.FailAfterCalls = 2;
    // 100000 bytes are 3 * 32768 + 1696; the third call fails and no fourth is made.
    EXPECT_FALSE(cube.WriteTo(file, cube.Count()));
    EXPECT_EQ(file.Calls.size(), 3u);

    RecordingFile shortFile;
    shortFile.Bytes.resize(1000);
    // The first 32768-byte read runs past the 1000 stored bytes.
    EXPECT_FALSE(cube.ReadFrom(shortFile, cube.Count()));
}

TEST(MinMax, OfSignedIntegers) {
    EXPECT_EQ(Max(-3, 2), 2);
    EXPECT_EQ(Min(-3, 2), -3);
    EXPECT_EQ(Max(5, 5), 5);
}

}  // namespace
}  // namespace gelmira
