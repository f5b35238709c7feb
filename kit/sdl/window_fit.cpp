/*
 * Works out the window's starting scale from the display's usable area and places the fixed-size
 * picture, centred, inside whatever output size the window has, with the leftover strips returned
 * as bars. FittingScale bounds StartingScale, and BarsAround takes the rectangle PlacePicture
 * returns.
 */
#include "kit/sdl/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace kit {

int FittingScale(int width, int height, int usableW, int usableH) {
    if (width <= 0 || height <= 0) {
        return 1;
    }
    // Whole multiples that fit after the frame's room is taken off: 640 x 480 on a 1920 x 1080
    // area gives (1920 - 16) / 640 = 2 across and (1080 - 64) / 480 = 2 down.
    const int across = (usableW - kSideBorderRoom) / width;
    const int down = (usableH - kTitleBarRoom) / height;
    // The smaller of the two wins; a display too small for even one multiple (a zero or negative
    // quotient) still gets scale 1.
    return std::max(1, std::min(across, down));
}

int StartingScale(int asked, int width, int height, int usableW, int usableH) {
    const int fitting = FittingScale(width, height, usableW, usableH);
    // A wish of 3 where 2 fits gives 2; a wish of 1 stays 1; zero or a negative wish takes the
    // fitting scale.
    return asked > 0 ? std::min(asked, fitting) : fitting;
}

Rect PlacePicture(int width, int height, int outW, int outH, bool pixelPerfect) {
    outW = std::max(outW, 1);
    outH = std::max(outH, 1);
    Rect place;
    // Whole multiples that fit each way: 640 x 480 in 1920 x 1080 gives min(3, 2) = 2, a 1280 x
    // 960 picture.
    const int multiple = std::min(outW / width, outH / height);
    // Zero multiples (output smaller than the picture) falls through to fitted. The branch below
    // compares outW / width with outH / height by cross-multiplying in 64 bits, so no division or
    // int overflow decides the case.
    if (pixelPerfect && multiple >= 1) {
        place.w = width * multiple;
        place.h = height * multiple;
    } else if (static_cast<std::int64_t>(outW) * height <=
               static_cast<std::int64_t>(outH) * width) {
        // Width-bound: the full width, the height that keeps the aspect.
        place.w = outW;
        place.h = static_cast<int>(static_cast<std::int64_t>(outW) * height / width);
    } else {
        // Height-bound: in 1920 x 1080, 1920 * 480 exceeds 1080 * 640, so h = 1080 and w = 1080 *
        // 640 / 480 = 1440, placed at x = 240.
        place.h = outH;
        place.w = static_cast<int>(static_cast<std::int64_t>(outH) * width / height);
    }
    // Integer division can round a side to 0 in a tiny output, so each side is raised to at least
    // 1.
    place.w = std::max(place.w, 1);
    place.h = std::max(place.h, 1);
    // Centring rounds down, so an odd leftover pixel goes to the right or bottom bar.
    place.x = (outW - place.w) / 2;
    place.y = (outH - place.h) / 2;
    return place;
}

// Side bars span the full height; top and bottom bars only the picture's width, so no two bars
// overlap. Empty strips are skipped, so `bars` needs room for four and may get fewer.
int BarsAround(const Rect& picture, int outW, int outH, Rect* bars) {
    int count = 0;
    const auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) {
            bars[count++] = Rect{x, y, w, h};
        }
    };
    const int right = picture.x + picture.w;
    const int bottom = picture.y + picture.h;
    add(0, 0, picture.x, outH);
    add(right, 0, outW - right, outH);
    add(picture.x, 0, picture.w, picture.y);
    add(picture.x, bottom, picture.w, outH - bottom);
    return count;
}

}  // namespace kit
