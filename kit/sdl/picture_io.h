// Decoding pictures into pixel buffers and writing buffers as PNG files.
#pragma once

#include <memory>
#include <string>

#include "kit/raster/pixel_buffer.h"

namespace kit {

// The picture at `path` as 0xAARRGGBB pixels (with no views yet), or
// nullptr with the reason in `error`.
std::unique_ptr<Picture> DecodePicture(const char* path, std::string* error);

// Writes `buffer` as a PNG file, with its alpha or, when `opaque`, with
// every pixel opaque; false with the reason in `error`.
bool WritePng(const PixelBuffer& buffer, const char* path, bool opaque, std::string* error);

}  // namespace kit
