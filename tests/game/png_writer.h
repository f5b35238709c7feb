// Writes test pictures through libpng: 8-bit RGBA from a function of the
// pixel's place.
#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testpng {

// Pixel (x, y) as 0xAARRGGBB.
using Pixel = std::function<std::uint32_t(int x, int y)>;

// Writes a w x h picture; false when the file cannot be written.
inline bool Write(const std::string& path, int w, int h, const Pixel& pixel) {
    std::vector<png_byte> rgba(static_cast<std::size_t>(w) * h * 4);
    png_byte* out = rgba.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixel(x, y);
            *out++ = static_cast<png_byte>(p >> 16);
            *out++ = static_cast<png_byte>(p >> 8);
            *out++ = static_cast<png_byte>(p);
            *out++ = static_cast<png_byte>(p >> 24);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace testpng
