/*
 * Gives the fuzz targets a per-process scratch folder, created on first use under /dev/shm when
 * that is a directory and under the system temp directory otherwise, and removed by an exit
 * handler. It writes input files into that folder, aborting on any failure. It also builds the
 * rasters that the segmentation-file target reads.
 */
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "document/DemoGel.h"

#include <unistd.h>

namespace gelmira::fuzz {

namespace {

std::filesystem::path CreateScratchDir() {
    std::error_code error;
    std::filesystem::path base("/dev/shm");
    if (!std::filesystem::is_directory(base, error)) {
        base = std::filesystem::temp_directory_path();
    }
    // The process id in the name keeps fuzzing processes that run side by side out of each other's
    // files.
    const std::filesystem::path dir = base / ("gelmira-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s\n", dir.c_str());
        std::abort();
    }
    return dir;
}

void RemoveScratchDir() {
    std::error_code ignored;
    // Failures are ignored here because the process is already exiting.
    std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

const std::string& ScratchDir() {
    static const std::string dir = CreateScratchDir().string();
    // Registered after the name was built, so the folder goes before the name does.
    static const bool removedAtExit = std::atexit(RemoveScratchDir) == 0;
    (void)removedAtExit;
    return dir;
}

void WriteScratchFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failing fclose also aborts, since buffered bytes may only reach the file when it is
    // closed.
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

TByteArray FuzzGel(int32_t width, int32_t height, uint8_t p, uint8_t q) {
    if (p >= 128) {
        DemoGelOptions options;
        options.Width = width;
        options.Height = height;
        // p & 15 equals p % 16, so p = 140 gives 2 + 12 = 14 spots.
        options.Spots = 2 + (p & 15);
        options.Seed = q;
        return MakeDemoGel(options).Image;
    }
    TByteArray raster;
    raster.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The uint8_t cast wraps modulo 256: with p = 7, pixel (40, 0) is 280 - 256 = 24. With
            // p = 0, row 0 is all black.
            raster.Pixel0(x, y) = static_cast<uint8_t>(x * p + y * q);
        }
    }
    return raster;
}

}  // namespace gelmira::fuzz
