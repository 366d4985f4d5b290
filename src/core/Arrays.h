#pragma once

// The plain records every algorithm and file format works on: the 8-bit image raster
// and fixed-size arrays of 16-bit and single-precision values. Each record owns one
// zero-initialised buffer; records move but never copy implicitly (CopyFrom copies).
//
// The 2-D records store their rows bottom-up, as a device-independent bitmap does: the
// first row in memory is the bottom row of the picture. The accessors address pixels
// top-down: y = 1 (1-based) or y = 0 (0-based) is the top row. They check nothing in
// release builds; the detection passes call them for every pixel.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/BinaryFile.h"

namespace gelmira {

static_assert(std::endian::native == std::endian::little,
              "the array records are written to files as raw little-endian elements");

namespace detail {

// Moves `bytes` bytes in blocks of at most 32768 bytes, one block call each, and
// says whether every block was moved completely.
bool ReadBlocks(BinaryFile& file, void* buffer, std::ptrdiff_t bytes);
bool WriteBlocks(BinaryFile& file, const void* buffer, std::ptrdiff_t bytes);

template <typename T>
std::unique_ptr<T[]> ZeroedBuffer(std::ptrdiff_t count) {
    return std::unique_ptr<T[]>(new T[static_cast<std::size_t>(count > 0 ? count : 0)]());
}

}  // namespace detail

// The image raster: 8 bits per pixel, rows padded to a multiple of 4 bytes.
struct TByteArray {
    int32_t Width = 0;
    std::unique_ptr<uint8_t[]> Data;
    int32_t Height = 0;
    int32_t Stride = 0;  // bytes per stored row: Width rounded up to a multiple of 4

    void Init(int32_t width, int32_t height) {
        Width = width;
        Height = height;
        Stride = (width + 3) / 4 * 4;
        Data = detail::ZeroedBuffer<uint8_t>(Size());
    }
    void Done() { Data.reset(); }
    void CopyFrom(const TByteArray& other) {
        Init(other.Width, other.Height);
        std::memcpy(Data.get(), other.Data.get(), static_cast<std::size_t>(Size()));
    }

    // Buffer size in bytes.
    std::ptrdiff_t Size() const { return std::ptrdiff_t{Stride} * Height; }

    uint8_t& Pixel(int32_t x, int32_t y) {
        assert(x >= 1 && x <= Width && y >= 1 && y <= Height);
        return Data[std::ptrdiff_t{Height - y} * Stride + (x - 1)];
    }
    const uint8_t& Pixel(int32_t x, int32_t y) const {
        return const_cast<TByteArray*>(this)->Pixel(x, y);
    }
    uint8_t& Pixel0(int32_t x, int32_t y) {
        assert(x >= 0 && x < Width && y >= 0 && y < Height);
        return Data[std::ptrdiff_t{Height - y - 1} * Stride + x];
    }
    const uint8_t& Pixel0(int32_t x, int32_t y) const {
        return const_cast<TByteArray*>(this)->Pixel0(x, y);
    }
    // A byte offset into the buffer; with offset = k * Stride, memory row k as a whole.
    uint8_t* At(std::ptrdiff_t offset) {
        assert(offset >= 0 && offset <= Size());
        return Data.get() + offset;
    }
    const uint8_t* At(std::ptrdiff_t offset) const {
        return const_cast<TByteArray*>(this)->At(offset);
    }
};

// A 2-D array without row padding, rows bottom-up as in TByteArray.
template <typename T>
struct TGrid {
    int32_t Width = 0;
    std::unique_ptr<T[]> Data;
    int32_t Height = 0;

    void Init(int32_t width, int32_t height) {
        Width = width;
        Height = height;
        Data = detail::ZeroedBuffer<T>(Count());
    }
    void Done() { Data.reset(); }
    void CopyFrom(const TGrid& other) {
        Init(other.Width, other.Height);
        std::memcpy(Data.get(), other.Data.get(), static_cast<std::size_t>(Count()) * sizeof(T));
    }

    std::ptrdiff_t Count() const { return std::ptrdiff_t{Width} * Height; }

    T& Item(int32_t x, int32_t y) {
        assert(x >= 1 && x <= Width && y >= 1 && y <= Height);
        return Data[std::ptrdiff_t{Height - y} * Width + (x - 1)];
    }
    const T& Item(int32_t x, int32_t y) const { return const_cast<TGrid*>(this)->Item(x, y); }
    T& Item0(int32_t x, int32_t y) {
        assert(x >= 0 && x < Width && y >= 0 && y < Height);
        return Data[std::ptrdiff_t{Height - y - 1} * Width + x];
    }
    const T& Item0(int32_t x, int32_t y) const { return const_cast<TGrid*>(this)->Item0(x, y); }

    // Raw little-endian transfer of the first `count` elements in memory order.
    bool ReadFrom(BinaryFile& file, std::ptrdiff_t count) {
        assert(count <= Count());
        return count <= 0 ||
               detail::ReadBlocks(file, Data.get(), count * std::ptrdiff_t{sizeof(T)});
    }
    bool WriteTo(BinaryFile& file, std::ptrdiff_t count) const {
        assert(count <= Count());
        return count <= 0 ||
               detail::WriteBlocks(file, Data.get(), count * std::ptrdiff_t{sizeof(T)});
    }
};

// A 3-D array laid out x fastest, then y, then z; no flip.
template <typename T>
struct TCube {
    int32_t NX = 0;
    std::unique_ptr<T[]> Data;
    int32_t NY = 0;
    int32_t NZ = 0;
    int32_t NXY = 0;  // NX * NY

    void Init(int32_t nx, int32_t ny, int32_t nz) {
        NX = nx;
        NY = ny;
        NZ = nz;
        NXY = nx * ny;
        Data = detail::ZeroedBuffer<T>(Count());
    }
    void Done() { Data.reset(); }

    std::ptrdiff_t Count() const { return std::ptrdiff_t{NXY} * NZ; }

    T& Item(int32_t x, int32_t y, int32_t z) {
        assert(x >= 1 && x <= NX && y >= 1 && y <= NY && z >= 1 && z <= NZ);
        return Data[std::ptrdiff_t{z - 1} * NXY + std::ptrdiff_t{y - 1} * NX + (x - 1)];
    }
    const T& Item(int32_t x, int32_t y, int32_t z) const {
        return const_cast<TCube*>(this)->Item(x, y, z);
    }
    T& Item0(int32_t x, int32_t y, int32_t z) {
        assert(x >= 0 && x < NX && y >= 0 && y < NY && z >= 0 && z < NZ);
        return Data[std::ptrdiff_t{z} * NXY + std::ptrdiff_t{y} * NX + x];
    }
    const T& Item0(int32_t x, int32_t y, int32_t z) const {
        return const_cast<TCube*>(this)->Item0(x, y, z);
    }
    // A byte offset into the buffer.
    uint8_t* At(std::ptrdiff_t offset) {
        assert(offset >= 0 && offset <= Count() * std::ptrdiff_t{sizeof(T)});
        return reinterpret_cast<uint8_t*>(Data.get()) + offset;
    }

    bool ReadFrom(BinaryFile& file, std::ptrdiff_t count) {
        assert(count <= Count());
        return count <= 0 ||
               detail::ReadBlocks(file, Data.get(), count * std::ptrdiff_t{sizeof(T)});
    }
    bool WriteTo(BinaryFile& file, std::ptrdiff_t count) const {
        assert(count <= Count());
        return count <= 0 ||
               detail::WriteBlocks(file, Data.get(), count * std::ptrdiff_t{sizeof(T)});
    }
};

// A list of 16-bit values.
struct TWordList {
    int32_t Count = 0;
    std::unique_ptr<uint16_t[]> Data;

    void Init(int32_t count) {
        Count = count;
        Data = detail::ZeroedBuffer<uint16_t>(count);
    }
    void Done() { Data.reset(); }
    uint16_t& operator[](int32_t index) {
        assert(index >= 0 && index < Count);
        return Data[index];
    }
};

// The label map and the undo copy read the 16-bit elements as signed spot numbers, the
// matchset tables as unsigned values: the record itself does not fix the signedness.
using TWordArray = TGrid<uint16_t>;
using TRealArray = TGrid<float>;
using TWordCube = TCube<uint16_t>;
using TRealCube = TCube<float>;

// The larger and the smaller of two integers.
constexpr int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}
constexpr int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}

}  // namespace gelmira
