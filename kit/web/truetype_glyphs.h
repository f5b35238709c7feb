// Glyphs of one TrueType font file, rasterised with stb_truetype.
#pragma once

#include <string>
#include <vector>

#include "kit/raster/glyph_source.h"

struct stbtt_fontinfo;

namespace kit {

class TrueTypeGlyphs : public GlyphSource {
  public:
    TrueTypeGlyphs();
    ~TrueTypeGlyphs() override;
    TrueTypeGlyphs(const TrueTypeGlyphs&) = delete;
    TrueTypeGlyphs& operator=(const TrueTypeGlyphs&) = delete;

    // Reads the font at `path`; false with the reason in `error`.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return open_; }

    bool Provides(int size, char32_t codePoint) override;
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override;

  private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo* info_;
    bool open_ = false;
};

}  // namespace kit
