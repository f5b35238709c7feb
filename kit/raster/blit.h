// The software rasterizer: draws a rectangle of a picture into a buffer,
// scaled by nearest neighbour, clipped, with one of three pixel operations.
//
// Every destination pixel depends only on its own source pixel (picked from
// its index inside the destination rectangle) and its own previous value, so
// drawing a rectangle in pieces, or translated into another buffer, gives
// the same pixels as drawing it whole.
#pragma once

#include <cstdint>

#include "kit/raster/pixel_buffer.h"

namespace kit {

enum class PixelOp : std::uint8_t {
    kCopy,   // the source replaces the destination, alpha ignored
    kBlend,  // source over destination by the source's alpha
    kAdd,    // destination + source * alpha * amount / 255, saturating
};

struct DrawParams {
    Rect dest;  // destination rectangle (scaled size) in target coordinates
    bool mirror = false;
    PixelOp op = PixelOp::kCopy;
    bool useAlpha = true;     // kAdd only: weigh the source by its alpha
    std::uint8_t unused = 0;  // no padding: recorded draws are compared byte by byte
    int amount = 255;         // kAdd only: 0..255

    bool operator==(const DrawParams&) const = default;
};

// Draws `src` (a rectangle inside `picture`) into `dst` at `params.dest`
// moved by (offsetX, offsetY), touching only pixels inside `clip`, `dst`'s
// bounds and the destination rectangle. `runs`, when known, are the alpha
// runs of `src`: the same pixels come out, faster.
void Blit(PixelBuffer& dst, const Rect& clip, const PixelBuffer& picture, const Rect& src,
          const DrawParams& params, int offsetX = 0, int offsetY = 0,
          const AlphaRuns* runs = nullptr);

// Copies `src`, placed with its top-left at (x, y), onto `dst` within
// `area` (which lies inside both). Every pixel of `src` must be opaque, as
// in every buffer drawn into: then this is an opaque draw, only faster.
void CopyOpaque(PixelBuffer& dst, const Rect& area, const PixelBuffer& src, int x, int y);

// Draws a glyph (white with alpha, `runs` its alpha runs) in colour `rgb`
// at (x, y), blended by `op` (kBlend or kAdd) like a picture.
void BlitTinted(PixelBuffer& dst, const PixelBuffer& glyph, const AlphaRuns& runs, int x, int y,
                std::uint32_t rgb, PixelOp op, int amount);

// The pixel operations themselves, shared by every path.
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 255) {
        return s;
    }
    if (a == 0) {
        return d | kOpaqueBlack;
    }
    // Red and blue in one word, green in another: each lane is
    // round((s * a + d * (255 - a)) / 255), computed exactly as
    // (v + 128 + ((v + 128) >> 8)) >> 8 without carries between lanes.
    const std::uint32_t na = 255 - a;
    std::uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return kOpaqueBlack | rb | g << 8;
}

// weight: alpha * amount, 0..65025.
inline std::uint32_t AddPixel(std::uint32_t s, std::uint32_t d, std::uint32_t weight) {
    auto channel = [&](int shift) {
        const std::uint32_t add = (((s >> shift) & 0xFF) * weight + 32512) / 65025;
        return std::min<std::uint32_t>(255, ((d >> shift) & 0xFF) + add) << shift;
    };
    return kOpaqueBlack | channel(16) | channel(8) | channel(0);
}

}  // namespace kit
