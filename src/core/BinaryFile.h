#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace gelmira {

// An untyped binary file read and written in blocks, as the array records and the file
// formats use it. Every call moves one block and says whether all of it was moved.
class BinaryFile {
public:
    virtual ~BinaryFile() = default;
    virtual bool BlockRead(void* buffer, std::size_t size) = 0;
    virtual bool BlockWrite(const void* buffer, std::size_t size) = 0;
};

// A BinaryFile on a C stdio stream. The stream is closed by the destructor unless
// Close() was called, whose result tells whether buffered data reached the disk.
class StdioFile final : public BinaryFile {
public:
    enum class Mode { Read, Write };

    StdioFile() = default;
    ~StdioFile() override;
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    bool Open(const std::string& path, Mode mode);
    bool IsOpen() const { return file_ != nullptr; }
    bool Close();
    bool Seek(long offset);
    // Size of the open file in bytes, or -1 when it cannot be told.
    long long Size();

    bool BlockRead(void* buffer, std::size_t size) override;
    bool BlockWrite(const void* buffer, std::size_t size) override;

private:
    std::FILE* file_ = nullptr;
};

}  // namespace gelmira
