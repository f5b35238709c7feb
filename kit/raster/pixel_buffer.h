// The kit's pictures: 32-bit 0xAARRGGBB pixel buffers, and views of a
// rectangle of a decoded picture (an image or one cell of a sheet).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A run of pixels of one row of a picture, by alpha: all 255 (opaque) or
// all between 1 and 254. Pixels of alpha 0 belong to no run.
struct AlphaRun {
    std::int32_t start = 0;  // first column
    std::int32_t end = 0;    // one past the last column
    bool opaque = false;
};

// The alpha runs of a rectangle of a picture that never changes, in the
// rectangle's own columns: the runs of its row y are runs[rowStart[y]] up to
// runs[rowStart[y + 1]], left to right.
struct AlphaRuns {
    std::vector<AlphaRun> runs;
    std::vector<std::uint32_t> rowStart;
    bool opaque = false;  // every pixel has alpha 255
};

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
    // Every pixel `value`: one pixel set, then the filled part copied onto
    // the rest, doubling. The same bytes as std::fill, in a few block copies
    // rather than a loop a pixel at a time, which unoptimized builds (the
    // sanitizers' tests, where the whole picture is cleared each pass) run
    // slowly.
    void Fill(std::uint32_t value) {
        if (pixels.empty()) {
            return;
        }
        pixels[0] = value;
        for (std::size_t filled = 1; filled < pixels.size();) {
            const std::size_t count = std::min(filled, pixels.size() - filled);
            std::memcpy(pixels.data() + filled, pixels.data(), count * sizeof(std::uint32_t));
            filled += count;
        }
    }
};

// A decoded picture, which never changes, and the alpha runs of the
// rectangles shown from it (the whole picture, or each cell of a sheet).
struct Picture {
    PixelBuffer pixels;
    std::vector<AlphaRuns> views;
};

// A rectangle of a decoded picture. All cells of a sheet share one picture.
struct ImageView {
    std::shared_ptr<const Picture> owner;
    const PixelBuffer* picture = nullptr;  // owner->pixels
    const AlphaRuns* runs = nullptr;       // the rectangle's, in owner->views
    Rect rect;
    bool opaque = false;  // every pixel has alpha 255
};

// Finds the alpha runs of `rect` of a picture that will not change any more,
// so that drawing it skips its clear pixels, copies its opaque ones and
// blends only the rest.
AlphaRuns FindAlphaRuns(const PixelBuffer& picture, const Rect& rect);

}  // namespace kit
