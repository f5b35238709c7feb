/*
 * Opens the glyph pack and the font lazily, at the first Prepare or Draw, and gives the glyph
 * cache one source. That source is the pack backed by the font when both opened, either one alone,
 * or none, in which case no text is drawn. A file that cannot be read is reported once on stderr.
 */
#include "kit/stb/baked_text.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/stb/file_bytes.h"

namespace kit {

BakedText::BakedText(std::string glyphPackPath, std::string fontPath,
                     std::function<bool(const std::string&)> fontFetchedLater)
    : glyphPackPath_(std::move(glyphPackPath)),
      fontPath_(std::move(fontPath)),
      fontFetchedLater_(std::move(fontFetchedLater)) {}

void BakedText::Open() {
    tried_ = true;
    std::string error;
    std::vector<unsigned char> bytes;
    const bool baked =
        ReadFileBytes(glyphPackPath_.c_str(), bytes, &error) &&
        baked_.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     &error);
    if (!baked) {
        std::fprintf(stderr, "doromoka: cannot read the glyphs %s (%s)\n", glyphPackPath_.c_str(),
                     error.c_str());
    }
    // A font the page fetches after the glyphs is read once it has come.
    const bool arriving = fontFetchedLater_ && fontFetchedLater_(fontPath_);
    // A font still on its way is set to open when it arrives and counts as present, so no failure
    // is reported for it.
    if (arriving) {
        font_.OpenOnArrival(fontPath_);
    }
    const bool font = arriving || font_.Open(fontPath_, &error);
    if (!font) {
        std::fprintf(stderr, "doromoka: no font found (%s)%s\n", error.c_str(),
                     baked ? "" : "; text is not drawn");
    }
    text_.SetSource(baked && font ? static_cast<GlyphSource*>(&bakedThenFont_)
                    : baked       ? static_cast<GlyphSource*>(&baked_)
                    : font        ? static_cast<GlyphSource*>(&font_)
                                  : nullptr);
}

void BakedText::Prepare(int size, const char* text) {
    if (!tried_) {
        Open();
    }
    // The cache's drawing size is saved and restored, so preparing glyphs at another size leaves
    // later Draw calls at the size they had.
    const int drawingSize = text_.Size();
    text_.SetSize(size);
    text_.Measure(text);
    text_.SetSize(drawingSize);
}

void BakedText::Draw(PixelBuffer& target, int x, int y, const char* text, std::uint32_t rgb,
                     std::uint32_t edge, PixelOp op, int amount) {
    if (!tried_) {
        Open();
    }
    text_.DrawEdged(target, x, y, text, rgb, edge, op, amount);
}

}  // namespace kit
