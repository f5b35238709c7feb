// The kit's pictures: 32-bit 0xAARRGGBB pixel buffers, and views of a
// rectangle of a decoded picture (an image or one cell of a sheet).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) {
        return Rect{left, top, 0, 0};
    }
    return Rect{left, top, right - left, bottom - top};
}

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
    Rect Bounds() const { return Rect{0, 0, width, height}; }
    void Fill(std::uint32_t value) { std::fill(pixels.begin(), pixels.end(), value); }
};

// A rectangle of a decoded picture. Pictures never change once decoded, so
// all cells of a sheet share one.
struct ImageView {
    std::shared_ptr<const PixelBuffer> picture;
    Rect rect;
    bool opaque = false;  // every pixel has alpha 255
};

// True when every pixel of `rect` (inside `picture`) has alpha 255.
bool AllOpaque(const PixelBuffer& picture, const Rect& rect);

}  // namespace kit
