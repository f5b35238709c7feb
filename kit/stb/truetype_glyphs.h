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
    // The font at `path` is still on its way (the page fetches it after the
    // first picture): it is read at the first glyph asked for once the file
    // is there. Glyphs asked for before then are not drawn.
    void OpenOnArrival(const std::string& path);

    bool Provides(int size, char32_t codePoint) override;
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override;

  private:
    void OpenIfArrived();

    std::vector<unsigned char> bytes_;
    stbtt_fontinfo* info_;
    bool open_ = false;
    std::string arriving_;  // the font still on its way, if any
};

}  // namespace kit
