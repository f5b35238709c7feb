// Pictures for the software backends (the web page's and Windows'): PNG
// files read with stb_image and written with stb_image_write.
#pragma once

#include <memory>
#include <string>

#include "kit/raster/pixel_buffer.h"

namespace kit {

// The PNG picture at `path` as 0xAARRGGBB pixels (with no views yet), or
// nullptr with the reason in `error`. Anything but a PNG is refused, as on
// the desktop.
std::unique_ptr<Picture> DecodePngFile(const char* path, std::string* error);

// Writes `buffer` as a PNG file with every pixel opaque; false with the
// reason in `error`.
bool WriteOpaquePngFile(const PixelBuffer& buffer, const char* path, std::string* error);

}  // namespace kit
