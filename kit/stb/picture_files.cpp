#include "kit/stb/picture_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kit/kit.h"
#include "kit/stb/png_files.h"

namespace kit {

void ReportLoadFailure(const char* path, const std::string& error) {
    std::error_code status;
    if (!MissingFilesReported() &&
        std::filesystem::status(path, status).type() == std::filesystem::file_type::not_found) {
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

}  // namespace kit
