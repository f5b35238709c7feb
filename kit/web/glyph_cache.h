// The web backend's text: UTF-8 strings drawn glyph by glyph from a glyph
// source, each (size, character) rasterised once and kept, so that drawing
// a text whose glyphs were drawn before allocates nothing.
//
// Where each glyph goes is decided in one place, Advance(): the spacing
// rules the desktop's text renderer applies to the stand-in face (narrower
// kana and punctuation) belong there.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "kit/raster/blit.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/web/glyph_source.h"

namespace kit {

class GlyphCache {
  public:
    // Larger sizes draw nothing rather than rasterise absurd glyphs.
    static constexpr int kMaxFontSize = 1000;

    // `source` (not owned) must outlive the cache; nullptr draws nothing.
    explicit GlyphCache(GlyphSource* source = nullptr) : source_(source) {}

    void SetSource(GlyphSource* source);
    void SetSize(int pixels) { size_ = pixels; }
    int Size() const { return size_; }

    // Draws `text` with its top-left corner at (x, y) in colour `rgb`.
    void Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb, PixelOp op,
              int amount);
    // How wide `text` is drawn at the current size.
    int Width(const char* text);

    // Forgets every glyph.
    void Clear() { glyphs_.clear(); }

  private:
    struct Glyph {
        GlyphImage image;
        AlphaRuns runs;
    };

    const Glyph& GlyphFor(int size, char32_t codePoint);
    // How far the pen moves after `glyph`.
    static int Advance(const Glyph& glyph) { return glyph.image.advance; }

    GlyphSource* source_;
    int size_ = 16;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Decodes one UTF-8 character at `*p` and moves past it; malformed bytes
// give U+FFFD and move one byte.
char32_t NextUtf8CodePoint(const char*& p);

}  // namespace kit
