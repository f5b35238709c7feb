// Text: UTF-8 strings drawn glyph by glyph from a glyph source, each
// (size, character) rasterised once and kept, so that drawing a text whose
// glyphs were drawn before allocates nothing. Every backend draws its text
// through it; only where the glyphs come from differs.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "kit/raster/blit.h"
#include "kit/raster/glyph_source.h"
#include "kit/raster/pixel_buffer.h"

namespace kit {

class GlyphCache {
  public:
    // Larger sizes draw nothing rather than rasterise absurd glyphs.
    static constexpr int kMaxFontSize = 1000;

    // `source` (not owned) must outlive the cache; nullptr draws nothing.
    explicit GlyphCache(GlyphSource* source = nullptr) : source_(source) {}

    // Draws from `source` from now on, forgetting every glyph.
    void SetSource(GlyphSource* source);
    void SetSize(int pixels) { size_ = pixels; }
    int Size() const { return size_; }

    // Draws `text` with its top-left corner at (x, y) in colour `rgb`.
    void Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb, PixelOp op,
              int amount);
    // As Draw, over an outline two pixels wide around every stroke in the
    // colour of `edge` (0xAARRGGBB with a non-zero alpha), which keeps the
    // text readable over any picture; an edge of 0 draws no outline.
    void DrawEdged(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                   std::uint32_t edge, PixelOp op, int amount);

    // How far `text` reaches at the current size, in pixels from where it
    // starts: the pen's advance, and the left and right edges of its ink
    // (both 0 for a text without ink).
    struct Extent {
        int advance = 0;
        int inkLeft = 0;
        int inkRight = 0;
    };
    Extent Measure(const char* text);

    // Forgets every glyph.
    void Clear() { glyphs_.clear(); }
    // How many glyphs it keeps rasterised, at every size.
    std::size_t Kept() const { return glyphs_.size(); }

  private:
    struct Glyph {
        GlyphImage image;
        AlphaRuns runs;
    };

    bool Drawable() const { return source_ != nullptr && size_ > 0 && size_ <= kMaxFontSize; }
    const Glyph& GlyphFor(int size, char32_t codePoint);

    GlyphSource* source_;
    int size_ = 16;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Decodes one UTF-8 character at `*p` and moves past it; malformed bytes
// give U+FFFD and move one byte.
char32_t NextUtf8CodePoint(const char*& p);

}  // namespace kit
