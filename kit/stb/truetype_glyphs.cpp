#include "kit/stb/truetype_glyphs.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "kit/utf8_path.h"

namespace kit {
namespace {

// A brush font for a handful of texts is a few hundred kilobytes; a file
// far larger than any font is refused rather than read.
constexpr std::size_t kMaxFontBytes = 64u << 20;

}  // namespace

TrueTypeGlyphs::TrueTypeGlyphs() : info_(new stbtt_fontinfo{}) {}

TrueTypeGlyphs::~TrueTypeGlyphs() {
    delete info_;
}

bool TrueTypeGlyphs::Open(const std::string& path, std::string* error) {
    open_ = false;
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes_.empty() || bytes_.size() > kMaxFontBytes) {
        *error = path + " is not a font";
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (offset < 0 || stbtt_InitFont(info_, bytes_.data(), offset) == 0) {
        *error = path + " is not a TrueType font";
        return false;
    }
    open_ = true;
    return true;
}

void TrueTypeGlyphs::OpenOnArrival(const std::string& path) {
    open_ = false;
    arriving_ = path;
}

void TrueTypeGlyphs::OpenIfArrived() {
    if (arriving_.empty() || access(arriving_.c_str(), F_OK) != 0) {
        return;
    }
    const std::string path = std::move(arriving_);
    arriving_.clear();
    std::string error;
    if (!Open(path, &error)) {
        std::fprintf(stderr, "doromoka: no font found (%s)\n", error.c_str());
    }
}

bool TrueTypeGlyphs::Provides(int /*size*/, char32_t codePoint) {
    OpenIfArrived();
    return open_ && stbtt_FindGlyphIndex(info_, static_cast<int>(codePoint)) != 0;
}

// Sizes are pixels to the em, as a font size in points at 72 dots per inch
// is on the desktop. The line's top lies the font's ascent, rounded up,
// above the baseline; the advance is rounded up to a whole pixel.
bool TrueTypeGlyphs::Render(int size, char32_t codePoint, GlyphImage& glyph) {
    OpenIfArrived();
    const int index = open_ ? stbtt_FindGlyphIndex(info_, static_cast<int>(codePoint)) : 0;
    if (index == 0) {
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(info_, static_cast<float>(size));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info_, &ascent, &descent, &lineGap);
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(info_, index, &advance, &leftBearing);
    glyph.advance = static_cast<int>(std::ceil(static_cast<float>(advance) * scale));

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_, index, scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    glyph.pixels = PixelBuffer();
    if (width <= 0 || height <= 0) {
        return true;  // nothing to draw, only the advance
    }
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    stbtt_MakeGlyphBitmap(info_, coverage.data(), width, height, width, scale, scale, index);
    glyph.pixels = PixelBuffer(width, height, 0u);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        glyph.pixels.pixels[i] = static_cast<std::uint32_t>(coverage[i]) << 24 | 0xFFFFFFu;
    }
    glyph.offsetX = x0;
    glyph.offsetY = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale)) + y0;
    return true;
}

}  // namespace kit
