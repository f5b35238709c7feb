// Glyphs rasterised once, ahead of time, and kept in a file: the web page
// draws the glyphs the desktop's FreeType drew when the pack was made, so
// that its text is the desktop's to the last pixel.
//
// The file, little-endian: the eight bytes "DGLYPHS1", the glyph count
// (u32), then each glyph: its size in pixels to the em (u16), its
// character (u32), its picture's offset from the pen, x and y (i16 each),
// its advance (i16), its picture's width and height (u16 each), and
// width x height coverage bytes, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/raster/glyph_source.h"

namespace kit {

// Limits a pack must keep, so that a damaged file cannot ask for much.
constexpr int kMaxPackedGlyphs = 65536;
constexpr int kMaxPackedGlyphSide = 1024;

// Appends one glyph to `pack`, whose header EncodeGlyphPackHeader wrote.
void AppendPackedGlyph(std::string& pack, int size, char32_t codePoint, const GlyphImage& glyph);
// The header of a pack of `count` glyphs.
std::string EncodeGlyphPackHeader(int count);

class PackedGlyphs : public GlyphSource {
  public:
    PackedGlyphs() = default;
    PackedGlyphs(const PackedGlyphs&) = delete;  // its glyphs point into its bytes
    PackedGlyphs& operator=(const PackedGlyphs&) = delete;

    // Reads a whole pack. On failure returns false with the reason, and
    // holds no glyph.
    bool Parse(std::string_view bytes, std::string* error);
    int Count() const { return static_cast<int>(glyphs_.size()); }

    bool Provides(int size, char32_t codePoint) override;
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override;

  private:
    struct Packed {
        std::string_view coverage;  // into bytes_
        int offsetX, offsetY, advance, width, height;
    };
    static std::uint64_t Key(int size, char32_t codePoint) {
        return static_cast<std::uint64_t>(size) << 32 | codePoint;
    }

    std::string bytes_;
    std::unordered_map<std::uint64_t, Packed> glyphs_;
};

}  // namespace kit
