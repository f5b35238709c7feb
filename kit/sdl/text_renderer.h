// Text: UTF-8 strings drawn glyph by glyph from the font chain, each
// (size, character) rasterised once and kept, so drawing a text whose
// glyphs were drawn before allocates nothing. Kana and punctuation taken
// from a font other than the one asked for are spaced proportionally
// (kit/sdl/proportional_spacing.h).
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/raster/blit.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/sdl/font_chain.h"
#include "kit/sdl/proportional_spacing.h"

namespace kit {

class TextRenderer {
  public:
    // Larger sizes draw nothing rather than rasterise absurd glyphs.
    static constexpr int kMaxFontSize = 1000;

    TextRenderer() = default;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer() { Close(); }

    void SetFace(const std::string& face);
    void SetSize(int pixels) { size_ = pixels; }
    int Size() const { return size_; }

    // Draws `text` with its top-left corner at (x, y) in colour `rgb`.
    void Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb, PixelOp op,
              int amount);

    // How far `text` reaches at the current size, in pixels from where it
    // starts: the pen's advance, and the right edge of its ink.
    struct Extent {
        int advance = 0;
        int inkRight = 0;
    };
    Extent Measure(const char* text);

    // Whether some font of the chain has a glyph for `codePoint` (at the
    // current size).
    bool Provides(char32_t codePoint);
    // The family names of the first font of the chain (none without fonts).
    std::vector<std::string> PrimaryFamilies();

    // Closes every font and forgets every glyph.
    void Close();

  private:
    struct Glyph {
        PixelBuffer pixels;
        AlphaRuns runs;
        int offsetX = 0;
        int offsetY = 0;
        int advance = 0;
    };
    struct SizedFonts {
        std::vector<TTF_Font*> fonts;  // nullptr: not opened (yet, or it failed)
        std::vector<bool> tried;
        int ascent = 0;
        bool ascentKnown = false;
    };

    void Resolve();
    SizedFonts& FontsFor(int size);
    TTF_Font* FontAt(SizedFonts& sized, int size, std::size_t i);
    const Glyph& GlyphFor(int size, char32_t codePoint);
    void SpaceProportionally(Glyph& glyph, std::size_t font, int size, char32_t codePoint);

    std::string face_;
    std::vector<FontFile> chain_;
    bool resolved_ = false;
    bool warned_ = false;
    int size_ = 16;
    std::map<int, SizedFonts> sizes_;
    // Each font's proportional metrics, by place in the chain, read when
    // first needed.
    std::vector<std::unique_ptr<ProportionalMetrics>> metrics_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Decodes one UTF-8 character at `*p` and moves past it; malformed bytes
// give U+FFFD and move one byte.
char32_t NextCodePoint(const char*& p);

}  // namespace kit
