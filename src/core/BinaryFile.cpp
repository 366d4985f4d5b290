/*
 * Implements BinaryFile on a C stdio stream. Open closes any earlier stream before opening in
 * binary mode. Close flushes, closes and reports both results. Size seeks to the end and back to
 * the read position. The block calls succeed only when the whole count was moved.
 */
#include "core/BinaryFile.h"

namespace gelmira {

StdioFile::~StdioFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool StdioFile::Open(const std::string& path, Mode mode) {
    Close();
    // "wb" creates the file or truncates an existing one.
    file_ = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb");
    return file_ != nullptr;
}

bool StdioFile::Close() {
    if (file_ == nullptr) {
        return true;
    }
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed;
}

bool StdioFile::Seek(long offset) {
    return file_ != nullptr && std::fseek(file_, offset, SEEK_SET) == 0;
}

long long StdioFile::Size() {
    if (file_ == nullptr) {
        return -1;
    }
    const long position = std::ftell(file_);
    if (position < 0 || std::fseek(file_, 0, SEEK_END) != 0) {
        return -1;
    }
    const long size = std::ftell(file_);
    std::fseek(file_, position, SEEK_SET);
    return size;
}

bool StdioFile::BlockRead(void* buffer, std::size_t size) {
    return file_ != nullptr && std::fread(buffer, 1, size, file_) == size;
}

bool StdioFile::BlockWrite(const void* buffer, std::size_t size) {
    return file_ != nullptr && std::fwrite(buffer, 1, size, file_) == size;
}

}  // namespace gelmira
