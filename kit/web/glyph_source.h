// Where the web backend's glyphs come from, behind the glyph cache: any
// rasteriser that turns a character at a size into an alpha picture placed
// on the line.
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
    // Whether the font has a glyph for `codePoint`.
    virtual bool Provides(char32_t codePoint) const = 0;
    // Draws `codePoint` at `size` pixels to the em into `glyph`; false when
    // the font has no glyph for it.
    virtual bool Render(int size, char32_t codePoint, GlyphImage& glyph) = 0;
};

}  // namespace kit
