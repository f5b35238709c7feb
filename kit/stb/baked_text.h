// The texts of the backends that draw without SDL: the glyphs of the
// game's texts baked as the desktop draws them (kit/raster/glyph_pack.h),
// and a TrueType font (stb_truetype) for any character they lack. Either
// alone will do; both are opened at the first text.
#pragma once

#include <functional>
#include <string>

#include "kit/raster/glyph_cache.h"
#include "kit/raster/glyph_pack.h"
#include "kit/stb/truetype_glyphs.h"

namespace kit {

class BakedText {
  public:
    // `fontFetchedLater`, if given, says whether the font is one the page
    // fetches after the first picture and has not come yet: it is then read
    // once it has come. Whether it is still on its way or will not come (the
    // page names a pack it cannot fetch), nothing is said of it here, so the
    // lines said do not depend on when the first text is drawn.
    BakedText(std::string glyphPackPath, std::string fontPath,
              std::function<bool(const std::string&)> fontFetchedLater = {});

    void SetSize(int pixels) { text_.SetSize(pixels); }
    // Decodes and keeps every glyph of `text` at `size`.
    void Prepare(int size, const char* text);
    // See GlyphCache::DrawEdged.
    void Draw(PixelBuffer& target, int x, int y, const char* text, std::uint32_t rgb,
              std::uint32_t edge, PixelOp op, int amount);
    // Forgets the glyphs decoded; the files stay open.
    void Clear() { text_.Clear(); }

  private:
    void Open();

    std::string glyphPackPath_;
    std::string fontPath_;
    std::function<bool(const std::string&)> fontFetchedLater_;
    PackedGlyphs baked_;
    TrueTypeGlyphs font_;
    GlyphSourcePair bakedThenFont_{baked_, font_};
    GlyphCache text_;
    bool tried_ = false;
};

}  // namespace kit
