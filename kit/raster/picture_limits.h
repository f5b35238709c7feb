// The largest picture the kit decodes, on the desktop and in the page alike.
#pragma once

#include <cstdint>

namespace kit {

// The widest of the game's pictures is a 1280 x 128 sheet; a picture may be
// 2048 pixels on a side and 2048 x 512 pixels in all (4 MiB decoded), so
// that a header declaring a huge picture is refused before a byte of its
// pixels is decoded, and every picture of the game at its largest together
// stays under 60 MiB.
constexpr std::uint32_t kMaxPictureSide = 2048;
constexpr std::uint64_t kMaxPicturePixels = 2048u * 512u;
// The bound as messages state it.
constexpr const char* kPictureLimitText = "at most 2048 on a side and 2048 x 512 pixels in all";

// Whether a picture of `width` x `height` pixels may be decoded.
constexpr bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace kit
