/*
 * Copies, blends or adds a rectangle of one PixelBuffer into another, with nearest-pixel scaling
 * and optional horizontal mirroring, and paints glyph masks in a single colour. Blit offsets the
 * destination and clips it against the clip rectangle and the target. It then picks a pixel
 * operation and hands it to BlitRows, which maps each destination pixel back to its source pixel.
 * A straight copy writes its rows directly instead. AllOpaque tells whether every pixel of a
 * region has 255 in its top byte.
 */
#include "kit/sdl/blit.h"

#include <type_traits>

namespace kit {

// An empty rect returns true; rect is read as given, with no clipping against the picture.
bool AllOpaque(const PixelBuffer& picture, const Rect& rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint32_t* row = picture.Row(y);
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            if ((row[x] >> 24) != 255) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// Source index for destination index i of a run of `dstLen` pixels showing
// `srcLen` source pixels: the source pixel under the destination pixel's centre.
inline int SourceIndex(int i, int srcLen, int dstLen) {
    // Equal lengths map each index to itself. Otherwise srcLen 2 over dstLen 4 gives 2/8, 6/8,
    // 10/8, 14/8, that is 0, 0, 1, 1, and shrinking 4 to 2 gives 1 and 3. The 64-bit product keeps
    // (2i+1)·srcLen from overflowing int.
    if (srcLen == dstLen) {
        return i;
    }
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * srcLen /
                            (2 * static_cast<std::int64_t>(dstLen)));
}

struct CopyOp {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t) const { return s | kOpaqueBlack; }
};
struct BlendOp {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return BlendPixel(s, d); }
};
struct AddOp {
    std::uint32_t amount;
    bool useAlpha;
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        // Without useAlpha the weight is 255·amount; with it the source's top byte scales it, so
        // amount 128 at alpha 255 gives 32640, and alpha 0 gives 0.
        const std::uint32_t alpha = useAlpha ? s >> 24 : 255;
        return AddPixel(s, d, alpha * amount);
    }
};

template <typename Op>
void BlitRows(PixelBuffer& dst, const Rect& area, const PixelBuffer& picture, const Rect& src,
              const Rect& dest, bool mirror, Op op) {
    // Equal widths without mirroring make the horizontal mapping the identity, so a row is walked
    // as one contiguous run; rows are still scaled vertically.
    const bool straight = dest.w == src.w && !mirror;
    for (int y = area.y; y < area.y + area.h; ++y) {
        // sy is measured from dest, not from area, so clipping off the top keeps the picture in
        // place instead of shifting it up.
        const int sy = src.y + SourceIndex(y - dest.y, src.h, dest.h);
        const std::uint32_t* in = picture.Row(sy) + src.x;
        std::uint32_t* out = dst.Row(y);
        if (straight) {
            const std::uint32_t* from = in + (area.x - dest.x);
            std::uint32_t* to = out + area.x;
            for (int i = 0; i < area.w; ++i) {
                // Blending is inlined here: an opaque source pixel is stored unchanged and a fully
                // transparent one leaves the destination alone, and neither calls BlendPixel.
                if constexpr (std::is_same_v<Op, BlendOp>) {
                    const std::uint32_t s = from[i];
                    const std::uint32_t a = s >> 24;
                    if (a == 255) {
                        to[i] = s;
                    } else if (a != 0) {
                        to[i] = BlendPixel(s, to[i]);
                    }
                } else {
                    to[i] = op(from[i], to[i]);
                }
            }
            continue;
        }
        for (int x = area.x; x < area.x + area.w; ++x) {
            int sx = SourceIndex(x - dest.x, src.w, dest.w);
            if (mirror) {
                // Mirroring reverses the index inside the source rectangle after scaling, so
                // destination column 0 shows the last source column.
                sx = src.w - 1 - sx;
            }
            out[x] = op(in[sx], out[x]);
        }
    }
}

}  // namespace

void Blit(PixelBuffer& dst, const Rect& clip, const PixelBuffer& picture, const Rect& src,
          const DrawParams& params, int offsetX, int offsetY) {
    if (src.Empty() || params.dest.Empty()) {
        return;
    }
    const Rect dest{params.dest.x + offsetX, params.dest.y + offsetY, params.dest.w, params.dest.h};
    // area is the part both the clip rectangle and the target allow; no pixel outside it is
    // written.
    const Rect area = Intersect(Intersect(dest, clip), dst.Bounds());
    if (area.Empty()) {
        return;
    }
    // Each case returns, so a value matching none of the three cases draws nothing.
    switch (params.op) {
        case PixelOp::kCopy:
            if (dest.w == src.w && !params.mirror) {
                // Rows of a straight copy are contiguous on both sides.
                for (int y = area.y; y < area.y + area.h; ++y) {
                    const int sy = src.y + SourceIndex(y - dest.y, src.h, dest.h);
                    const std::uint32_t* from = picture.Row(sy) + src.x + (area.x - dest.x);
                    std::uint32_t* to = dst.Row(y) + area.x;
                    for (int i = 0; i < area.w; ++i) {
                        to[i] = from[i] | kOpaqueBlack;
                    }
                }
                return;
            }
            BlitRows(dst, area, picture, src, dest, params.mirror, CopyOp{});
            return;
        case PixelOp::kBlend:
            BlitRows(dst, area, picture, src, dest, params.mirror, BlendOp{});
            return;
        case PixelOp::kAdd:
            BlitRows(dst, area, picture, src, dest, params.mirror,
                     AddOp{static_cast<std::uint32_t>(std::clamp(params.amount, 0, 255)),
                           params.useAlpha});
            return;
    }
}

void BlitTinted(PixelBuffer& dst, const PixelBuffer& glyph, int x, int y, std::uint32_t rgb,
                PixelOp op, int amount) {
    // Glyphs are drawn unscaled and clipped only against the target, with no clip rectangle.
    const Rect area = Intersect(Rect{x, y, glyph.width, glyph.height}, dst.Bounds());
    if (area.Empty()) {
        return;
    }
    // Only the low 24 bits of rgb are kept; each glyph pixel's top byte becomes the new pixel's
    // alpha, so the glyph gives shape and coverage and rgb the colour.
    rgb &= 0xFFFFFFu;
    const std::uint32_t weightScale = static_cast<std::uint32_t>(std::clamp(amount, 0, 255));
    for (int row = area.y; row < area.y + area.h; ++row) {
        const std::uint32_t* in = glyph.Row(row - y) + (area.x - x);
        std::uint32_t* out = dst.Row(row) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const std::uint32_t a = in[i] >> 24;
            if (a == 0) {
                continue;
            }
            const std::uint32_t s = a << 24 | rgb;
            // kAdd weights by coverage times amount; any other op blends, and then amount has no
            // effect.
            out[i] =
                op == PixelOp::kAdd ? AddPixel(s, out[i], a * weightScale) : BlendPixel(s, out[i]);
        }
    }
}

}  // namespace kit
