// Where the glyph cache's glyphs come from: any rasteriser that turns a
// character at a size into an alpha picture placed on the line (FreeType
// through the desktop's font chain, glyphs baked from it for the web page,
// or stb_truetype).
#pragma once

#include "kit/raster/pixel_buffer.h"

namespace kit {

// One character drawn white at one size, with its alpha as coverage.
struct GlyphImage {
    PixelBuffer pixels;  // empty for a character that draws nothing (a space)
    int offsetX = 0;     // the picture's top-left from the pen, on a line whose top is y = 0
    int offsetY = 0;
    int advance = 0;  // how far the pen moves
};

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    // Whether it has a glyph for `codePoint` at `size` pixels to the em.
    virtual bool Provides(int size, char32_t codePoint) = 0;
    // Draws `codePoint` at `size` pixels to the em into `glyph`; false when
    // it has no glyph for it.
    virtual bool Render(int size, char32_t codePoint, GlyphImage& glyph) = 0;
};

// Each glyph from the first of two sources that has it (neither owned).
class GlyphSourcePair : public GlyphSource {
  public:
    GlyphSourcePair(GlyphSource& first, GlyphSource& second) : first_(first), second_(second) {}
    bool Provides(int size, char32_t codePoint) override {
        return first_.Provides(size, codePoint) || second_.Provides(size, codePoint);
    }
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override {
        return first_.Render(size, codePoint, glyph) || second_.Render(size, codePoint, glyph);
    }

  private:
    GlyphSource& first_;
    GlyphSource& second_;
};

}  // namespace kit
