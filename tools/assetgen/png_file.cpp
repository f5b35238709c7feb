/*
 * Writes an Image to a PNG file through libpng's simplified write API. It packs the pixels into
 * RGB bytes, dropping alpha, when opaque is set, and into RGBA otherwise, and prints libpng's
 * message on failure.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace assetgen {

bool WritePng(const std::string& path, const Image& img, bool opaque) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(img.Width());
    out.height = static_cast<png_uint_32>(img.Height());
    out.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    const int channels = opaque ? 3 : 4;
    std::vector<unsigned char> bytes;
    bytes.reserve(img.Pixels().size() * channels);
    for (const Rgba& p : img.Pixels()) {
        bytes.push_back(p.r);
        bytes.push_back(p.g);
        bytes.push_back(p.b);
        if (!opaque)
            bytes.push_back(p.a);
    }
    // A row stride of 0 lets libpng treat the rows as packed, width × channels bytes each.
    if (!png_image_write_to_file(&out, path.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), out.message);
        return false;
    }
    return true;
}

}  // namespace assetgen
