// The desktop's glyphs: FreeType (through SDL_ttf) over the chain of fonts
// that stands in for the face the game asks for (kit/sdl/font_chain.h).
// A character comes from the first font of the chain that has it, on the
// baseline of the first font that opens; kana and punctuation taken from a
// font other than the one asked for are spaced proportionally
// (kit/sdl/proportional_spacing.h).
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/raster/glyph_source.h"
#include "kit/sdl/font_chain.h"
#include "kit/sdl/proportional_spacing.h"

namespace kit {

class FontChainGlyphs : public GlyphSource {
  public:
    FontChainGlyphs() = default;
    FontChainGlyphs(const FontChainGlyphs&) = delete;
    FontChainGlyphs& operator=(const FontChainGlyphs&) = delete;
    ~FontChainGlyphs() override { Close(); }

    // The face asked for; its chain is found when first needed. SDL_ttf must
    // be started (TTF_Init) before a glyph is asked for.
    void SetFace(const std::string& face);
    const std::string& Face() const { return face_; }
    // Whether there is a font to draw with (finding the chain if need be).
    bool HasFonts();
    // The family names of the first font of the chain (none without fonts).
    std::vector<std::string> PrimaryFamilies();
    // Closes every font.
    void Close();

    bool Provides(int size, char32_t codePoint) override;
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override;

  private:
    struct SizedFonts {
        std::vector<TTF_Font*> fonts;  // nullptr: not opened (yet, or it failed)
        std::vector<bool> tried;
        int ascent = 0;
        bool ascentKnown = false;
    };

    void Resolve();
    SizedFonts& FontsFor(int size);
    TTF_Font* FontAt(SizedFonts& sized, int size, std::size_t i);
    void SpaceProportionally(GlyphImage& glyph, std::size_t font, int size, char32_t codePoint);

    std::string face_;
    std::vector<FontFile> chain_;
    bool resolved_ = false;
    bool warned_ = false;
    std::map<int, SizedFonts> sizes_;
    // Each font's proportional metrics, by place in the chain, read when
    // first needed.
    std::vector<std::unique_ptr<ProportionalMetrics>> metrics_;
};

}  // namespace kit
