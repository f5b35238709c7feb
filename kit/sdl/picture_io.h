// Decoding pictures into pixel buffers and writing buffers as PNG files.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kit/raster/pixel_buffer.h"
#include "kit/sdl/asset_file.h"

namespace kit {

// The picture at `path` as 0xAARRGGBB pixels (with no views yet), or
// nullptr with the reason in `failure`.
std::unique_ptr<Picture> DecodePicture(const char* path, LoadFailure* failure);
// The same for the `size` bytes of a PNG file at `bytes`.
std::unique_ptr<Picture> DecodePng(const unsigned char* bytes, std::size_t size,
                                   LoadFailure* failure);

// Writes `buffer` as a PNG file, with its alpha or, when `opaque`, with
// every pixel opaque; false with the reason in `error`. The file is replaced
// whole or not at all, and only a regular file is replaced (FileReplacement).
bool WritePng(const PixelBuffer& buffer, const char* path, bool opaque, std::string* error);

}  // namespace kit
