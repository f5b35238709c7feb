/*
 * Writes and reads glyph packs. EncodeGlyphPackHeader, followed by AppendPackedGlyph once per
 * glyph, builds the little-endian file. PackedGlyphs::Parse checks a whole file through Reader and
 * indexes each glyph by size and character. Parse keeps its own copy of the bytes, and each
 * glyph's coverage is a view into that copy. Render, as a GlyphSource, turns a stored glyph back
 * into a white picture whose alpha is its coverage.
 */
#include "kit/raster/glyph_pack.h"

#include <cstring>

namespace kit {
namespace {

constexpr std::string_view kMagic = "DGLYPHS1";
// Each record has 16 bytes before its coverage: size 2, code point 4, two offsets and the advance
// 2 each, width and height 2 each.
constexpr std::size_t kRecordHeader = 2 + 4 + 2 + 2 + 2 + 2 + 2;
constexpr char32_t kLastCodePoint = 0x10FFFF;

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first: the value 0x0102 written as 2 bytes appends 02 then 01.
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

// Reads little-endian values from a byte string, refusing to read past it.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // The check is written as a subtraction so that a huge n cannot overflow. It relies on at_
    // never passing the end, and Unsigned and Take do not check, so every read must follow a Has
    // that covers it.
    bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
    std::uint32_t Unsigned(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i]))
                     << (8 * i);
        }
        at_ += static_cast<std::size_t>(bytes);
        return value;
    }
    // Sign-extends the value: 0xFFFF reads as -1.
    int Signed16() { return static_cast<std::int16_t>(Unsigned(2)); }
    std::string_view Take(std::size_t n) {
        const std::string_view taken = bytes_.substr(at_, n);
        at_ += n;
        return taken;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string EncodeGlyphPackHeader(int count) {
    std::string header(kMagic);
    Put(header, static_cast<std::uint32_t>(count), 4);
    return header;
}

void AppendPackedGlyph(std::string& pack, int size, char32_t codePoint, const GlyphImage& glyph) {
    Put(pack, static_cast<std::uint32_t>(size), 2);
    Put(pack, codePoint, 4);
    // Negative offsets are stored as their 16-bit two's complement, which Signed16 turns back into
    // the negative value.
    Put(pack, static_cast<std::uint16_t>(glyph.offsetX), 2);
    Put(pack, static_cast<std::uint16_t>(glyph.offsetY), 2);
    Put(pack, static_cast<std::uint16_t>(glyph.advance), 2);
    Put(pack, static_cast<std::uint32_t>(glyph.pixels.width), 2);
    Put(pack, static_cast<std::uint32_t>(glyph.pixels.height), 2);
    // Only each pixel's alpha byte is stored, one byte per pixel, row by row; the colour is
    // dropped because Render rebuilds it as white.
    for (const std::uint32_t pixel : glyph.pixels.pixels) {
        pack.push_back(static_cast<char>(pixel >> 24));
    }
}

bool PackedGlyphs::Parse(std::string_view bytes, std::string* error) {
    glyphs_.clear();
    // Coverage views point into this copy, so they stay valid after the caller's bytes are gone.
    bytes_.assign(bytes);
    Reader in(bytes_);
    // Every failure empties both the map and the bytes, so a failed Parse holds no glyph and no
    // view into dropped bytes.
    const auto fail = [&](const std::string& why) {
        glyphs_.clear();
        bytes_.clear();
        *error = why;
        return false;
    };
    if (!in.Has(kMagic.size() + 4) || in.Take(kMagic.size()) != kMagic) {
        return fail("not a glyph pack");
    }
    const std::uint32_t count = in.Unsigned(4);
    // The declared count is refused before any record is read; the loop also stops at the first
    // record the remaining bytes cannot hold.
    if (count > kMaxPackedGlyphs) {
        return fail("more than " + std::to_string(kMaxPackedGlyphs) + " glyphs");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string where = "glyph " + std::to_string(i + 1);
        if (!in.Has(kRecordHeader)) {
            return fail("cut short at " + where);
        }
        const int size = static_cast<int>(in.Unsigned(2));
        const char32_t codePoint = in.Unsigned(4);
        Packed packed{};
        packed.offsetX = in.Signed16();
        packed.offsetY = in.Signed16();
        packed.advance = in.Signed16();
        packed.width = static_cast<int>(in.Unsigned(2));
        packed.height = static_cast<int>(in.Unsigned(2));
        // A record is refused for size 0, for a code point past U+10FFFF, or for a side above
        // kMaxPackedGlyphSide. Width and height must also be zero together, since a glyph without
        // a picture has no coverage at all.
        if (size == 0 || codePoint > kLastCodePoint || packed.width > kMaxPackedGlyphSide ||
            packed.height > kMaxPackedGlyphSide || (packed.width == 0) != (packed.height == 0)) {
            return fail(where + " is malformed");
        }
        // An area is at most 1024 x 1024 = 1048576 bytes, and it is checked against the bytes left
        // before it is taken.
        const std::size_t area = static_cast<std::size_t>(packed.width) * packed.height;
        if (!in.Has(area)) {
            return fail("cut short at " + where);
        }
        packed.coverage = in.Take(area);
        // A second record for the same size and character fails the whole pack rather than
        // replacing the first.
        if (!glyphs_.emplace(Key(size, codePoint), packed).second) {
            return fail(where + " repeats an earlier one");
        }
    }
    // Trailing bytes also fail the pack, so the count must match the records exactly.
    if (!in.AtEnd()) {
        return fail("bytes after the last glyph");
    }
    return true;
}

bool PackedGlyphs::Provides(int size, char32_t codePoint) {
    return glyphs_.count(Key(size, codePoint)) != 0;
}

bool PackedGlyphs::Render(int size, char32_t codePoint, GlyphImage& glyph) {
    const auto found = glyphs_.find(Key(size, codePoint));
    if (found == glyphs_.end()) {
        return false;
    }
    const Packed& packed = found->second;
    glyph.offsetX = packed.offsetX;
    glyph.offsetY = packed.offsetY;
    glyph.advance = packed.advance;
    // The picture starts transparent; for a glyph of width and height 0 the coverage is empty and
    // so is the picture.
    glyph.pixels = PixelBuffer(packed.width, packed.height, 0u);
    for (std::size_t i = 0; i < packed.coverage.size(); ++i) {
        // Coverage becomes alpha over white: coverage 0x80 gives the pixel 0x80FFFFFF.
        glyph.pixels.pixels[i] =
            static_cast<std::uint32_t>(static_cast<unsigned char>(packed.coverage[i])) << 24 |
            0xFFFFFFu;
    }
    return true;
}

}  // namespace kit
