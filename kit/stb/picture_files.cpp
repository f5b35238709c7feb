/*
 * Loads PNG pictures, and copies or saves the canvas's back buffer, for the backends without SDL.
 * Each failure becomes one stderr line, and the back buffer calls answer 0 or -1.
 */
#include "kit/stb/picture_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "kit/kit.h"
#include "kit/stb/png_files.h"
#include "kit/utf8_path.h"

namespace kit {

void ReportLoadFailure(const char* path, const std::string& error) {
    std::error_code status;
    // A file that does not exist is passed over silently unless MissingFilesReported() is true;
    // any other failure is printed.
    if (!MissingFilesReported() && std::filesystem::status(PathFromUtf8(path), status).type() ==
                                       std::filesystem::file_type::not_found) {
        return;
    }
    std::fprintf(stderr, "doromoka: cannot load %s: %s\n", path, error.c_str());
}

std::unique_ptr<Picture> LoadPngPicture(const char* path) {
    std::string error;
    auto picture = DecodePngFile(path, &error);
    if (!picture) {
        ReportLoadFailure(path, error);
    }
    return picture;
}

int CopyBackBuffer(const Canvas& canvas, std::uint32_t* pixels) {
    if (!canvas.IsOpen() || pixels == nullptr) {
        return -1;
    }
    const std::vector<std::uint32_t>& back = canvas.Back().pixels;
    // The caller's `pixels` must have room for every pixel of the back buffer.
    std::memcpy(pixels, back.data(), back.size() * sizeof(std::uint32_t));
    return 0;
}

int SaveBackBuffer(const Canvas& canvas, const char* path) {
    if (!canvas.IsOpen() || path == nullptr) {
        return -1;
    }
    std::string error;
    if (!WriteOpaquePngFile(canvas.Back(), path, &error)) {
        std::fprintf(stderr, "doromoka: cannot write %s: %s\n", path, error.c_str());
        return -1;
    }
    return 0;
}

}  // namespace kit
