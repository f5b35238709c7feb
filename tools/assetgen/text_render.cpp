/*
 * Turns UTF-8 text into a white coverage mask, using a font file found through fontconfig and
 * drawn with FreeType. RenderText asks FindFontFile for the first installed family, decodes the
 * string to code points, measures the advance widths in one pass, then draws each rendered glyph
 * into an Image on a shared baseline. FreeType and fontconfig are started and shut down within
 * each call.
 */
#include "text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte picks the length: 110xxxxx gives 2, 1110xxxx gives 3, and any other byte
        // of 0x80 or more gives 4, stray continuation bytes included. For C3 A9, len is 2, cp
        // starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        // A sequence cut short by the end of the string keeps the bits read so far, and i then
        // steps past the end, ending the loop.
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace

// The installed file of the first family fontconfig really has. A family
// that is not installed is skipped rather than replaced by fontconfig's
// nearest match, so that the pictures never silently change face.
std::string FindFontFile(const std::vector<std::string>& families) {
    std::string found;
    if (!FcInit()) {
        return found;
    }
    for (const std::string& family : families) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
        // Listing, unlike matching, returns only fonts whose family equals the name, so an absent
        // family gives an empty set instead of a substitute.
        FcFontSet* fonts = FcFontList(nullptr, pattern, wanted);
        FcChar8* file = nullptr;
        if (fonts != nullptr && fonts->nfont > 0 &&
            FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &file) == FcResultMatch) {
            found = reinterpret_cast<const char*>(file);
        }
        if (fonts != nullptr) {
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(wanted);
        FcPatternDestroy(pattern);
        if (!found.empty()) {
            break;
        }
    }
    FcFini();
    return found;
}

const std::vector<std::string>& BrushFonts() {
    static const std::vector<std::string> families = {"衡山毛筆フォント行書", "衡山毛筆フォント"};
    return families;
}

const std::vector<std::string>& LabelFonts() {
    static const std::vector<std::string> families = {"IPAGothic", "DejaVu Sans"};
    return families;
}

TextMask RenderText(const std::string& utf8, int pixelSize, bool hard,
                    const std::vector<std::string>& families) {
    TextMask result;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib))
        return result;
    FT_Face face = nullptr;
    const std::string path = FindFontFile(families);
    if (path.empty() || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        face = nullptr;
        std::fprintf(stderr, "assetgen: no font of the family %s is installed\n",
                     families.front().c_str());
        FT_Done_FreeType(lib);
        return result;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const auto codepoints = DecodeUtf8(utf8);

    // Two passes: measure, then draw, with a shared baseline.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    // The metrics are 26.6 fixed point, so >> 6 keeps whole pixels; the descender is negative and
    // is negated into a height below the baseline.
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    int width = 0;
    for (char32_t cp : codepoints) {
        // A character the face cannot load is skipped here and in the drawing pass, so the
        // measured width matches what is drawn.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT))
            continue;
        width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    // A 2-pixel margin on every side: a width of 40 with ascent 12 and descent 4 gives a 44 x 20
    // image.
    Image img(std::max(1, width + 4), ascent + descent + 4);
    int penX = 2;
    for (char32_t cp : codepoints) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned y = 0; y < g->bitmap.rows; ++y)
            for (unsigned x = 0; x < g->bitmap.width; ++x) {
                int cov = g->bitmap.buffer[y * g->bitmap.pitch + x];
                // Coverage of 110 or more becomes fully opaque and anything less vanishes.
                if (hard)
                    cov = cov >= 110 ? 255 : 0;
                if (cov == 0)
                    continue;
                const int px = penX + g->bitmap_left + static_cast<int>(x);
                const int py = 2 + ascent - g->bitmap_top + static_cast<int>(y);
                const Rgba old = img.Get(px, py);
                // Taking the larger alpha lets overlapping glyphs keep their stronger coverage.
                img.Set(px, py,
                        Rgba{255, 255, 255, std::max<uint8_t>(old.a, static_cast<uint8_t>(cov))});
            }
        penX += static_cast<int>(g->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    result.mask = img;
    result.ok = true;
    return result;
}

}  // namespace assetgen
