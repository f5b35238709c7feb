/*
 * Draws and measures UTF-8 text one glyph at a time. Each character is decoded by
 * NextUtf8CodePoint and looked up by GlyphFor in a map keyed on size and character. The glyph
 * source renders a character only on its first use, and its alpha runs are found then too, so
 * blitting can skip clear pixels. Draw and Measure walk the text the same way: they skip control
 * characters and move the pen by each glyph's advance, and DrawEdged repeats Draw at shifted
 * positions. SetSource empties the map, because the kept glyphs came from the old source.
 */
#include "kit/raster/glyph_cache.h"

#include <algorithm>

namespace kit {

char32_t NextUtf8CodePoint(const char*& p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char lead = s[0];
    int length = 0;
    char32_t cp = 0;
    // One-byte characters return at once. Otherwise the lead byte's high bits give the length and
    // its low bits the top of the code point: C3 A9 gives length 2 and cp 0x03, then 0x03 << 6 |
    // 0x29 = 0xE9.
    if (lead < 0x80) {
        ++p;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        // A continuation byte, or a lead byte of 0xF8 or above, cannot start a character; moving
        // one byte lets decoding pick up at the next byte.
        ++p;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) {  // also stops at the terminating zero
            // Only the lead byte is consumed, so the offending byte is decoded afresh as the next
            // character.
            ++p;
            return 0xFFFD;
        }
        cp = cp << 6 | (s[i] & 0x3F);
    }
    p += length;
    return cp;
}

void GlyphCache::SetSource(GlyphSource* source) {
    source_ = source;
    glyphs_.clear();
}

const GlyphCache::Glyph& GlyphCache::GlyphFor(int size, char32_t codePoint) {
    // The size goes in the high 32 bits and the code point in the low 32: size 16 and 'A' give
    // 0x0000001000000041.
    const std::uint64_t key = static_cast<std::uint64_t>(size) << 32 | codePoint;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second;
    }
    // operator[] inserts the entry before Render runs, so a failed render is kept as well and the
    // source is not asked again for that character. References to unordered_map elements stay
    // valid across later insertions.
    Glyph& glyph = glyphs_[key];  // a character the font lacks stays an empty glyph
    if (source_->Render(size, codePoint, glyph.image) && !glyph.image.pixels.pixels.empty()) {
        // Runs are found only for a non-empty picture; an empty glyph keeps empty runs, which
        // Measure then treats as no ink.
        glyph.runs = FindAlphaRuns(glyph.image.pixels, glyph.image.pixels.Bounds());
    }
    return glyph;
}

void GlyphCache::Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                      PixelOp op, int amount) {
    if (!Drawable() || text == nullptr) {
        return;
    }
    int penX = x;
    for (const char* p = text; *p != '\0';) {
        const char32_t cp = NextUtf8CodePoint(p);
        if (cp < 0x20) {
            continue;  // control characters draw nothing
        }
        const Glyph& glyph = GlyphFor(size_, cp);
        const GlyphImage& image = glyph.image;
        if (!image.pixels.pixels.empty()) {
            BlitTinted(dst, image.pixels, glyph.runs, penX + image.offsetX, y + image.offsetY, rgb,
                       op, amount);
        }
        // The pen moves even for a glyph without pixels, such as a space.
        penX += image.advance;
    }
}

void GlyphCache::DrawEdged(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                           std::uint32_t edge, PixelOp op, int amount) {
    if (edge == 0) {
        Draw(dst, x, y, text, rgb, op, amount);
        return;
    }
    // The text in the edge colour shifted all around, then the text itself.
    static constexpr int kShifts[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0},  {-1, 1},
                                         {0, 1},   {1, 1},  {-2, 0}, {2, 0},  {0, -2}, {0, 2}};
    // The edge copies are drawn first so that the text, drawn last, lies on top. The shifts are
    // the eight neighbours plus the four points two pixels away along the axes, and only the
    // edge's low 24 colour bits are passed on.
    for (const auto& shift : kShifts) {
        Draw(dst, x + shift[0], y + shift[1], text, edge & 0xFFFFFFu, op, amount);
    }
    Draw(dst, x, y, text, rgb, op, amount);
}

GlyphCache::Extent GlyphCache::Measure(const char* text) {
    Extent extent;
    if (!Drawable() || text == nullptr) {
        return extent;
    }
    bool inked = false;
    for (const char* p = text; *p != '\0';) {
        const char32_t cp = NextUtf8CodePoint(p);
        if (cp < 0x20) {
            continue;
        }
        const Glyph& glyph = GlyphFor(size_, cp);
        for (const AlphaRun& run : glyph.runs.runs) {
            // Ink edges are measured from the start of the text: a pen advance of 10, offsetX 1
            // and a run starting at column 2 give a left edge of 13.
            const int left = extent.advance + glyph.image.offsetX + run.start;
            // The first run sets inkLeft outright, so ink that starts to the right of 0 is not
            // held at 0.
            extent.inkLeft = inked ? std::min(extent.inkLeft, left) : left;
            inked = true;
            extent.inkRight =
                std::max(extent.inkRight, extent.advance + glyph.image.offsetX + run.end);
        }
        extent.advance += glyph.image.advance;
    }
    return extent;
}

}  // namespace kit
