// The desktop's text: the glyph cache over the font chain's glyphs
// (kit/sdl/font_chain_glyphs.h), for the game's text and the window's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/raster/blit.h"
#include "kit/raster/glyph_cache.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/sdl/font_chain_glyphs.h"

namespace kit {

class TextRenderer {
  public:
    static constexpr int kMaxFontSize = GlyphCache::kMaxFontSize;
    using Extent = GlyphCache::Extent;

    TextRenderer() = default;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer() { Close(); }

    void SetFace(const std::string& face);
    void SetSize(int pixels) { cache_.SetSize(pixels); }
    int Size() const { return cache_.Size(); }

    // Draws `text` with its top-left corner at (x, y) in colour `rgb`.
    void Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb, PixelOp op,
              int amount);
    // As Draw, over an outline two pixels wide around every stroke in the
    // colour of `edge` (0xAARRGGBB with a non-zero alpha), which keeps the
    // text readable over any picture; an edge of 0 draws no outline.
    void DrawEdged(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                   std::uint32_t edge, PixelOp op, int amount);
    // How far `text` reaches at the current size, in pixels from where it
    // starts: the pen's advance, and the right edge of its ink.
    Extent Measure(const char* text);

    // Whether some font of the chain has a glyph for `codePoint` (at the
    // current size).
    bool Provides(char32_t codePoint);
    // The family names of the first font of the chain (none without fonts).
    std::vector<std::string> PrimaryFamilies() { return glyphs_.PrimaryFamilies(); }
    // The glyphs it draws, as the font chain gives them.
    FontChainGlyphs& Glyphs() { return glyphs_; }

    // How many glyphs it keeps rasterised.
    std::size_t GlyphsKept() const { return cache_.Kept(); }

    // Closes every font and forgets every glyph.
    void Close();

  private:
    FontChainGlyphs glyphs_;
    GlyphCache cache_{&glyphs_};
};

}  // namespace kit
