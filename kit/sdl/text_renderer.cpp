/*
 * Passes drawing and measuring to the glyph cache, which takes its glyphs from the font chain.
 * Without fonts nothing is drawn and text measures as a default Extent.
 */
#include "kit/sdl/text_renderer.h"

namespace kit {

void TextRenderer::SetFace(const std::string& face) {
    // Glyphs rasterised for another face would not match the new one, so the cache is emptied only
    // when the face changes.
    if (face != glyphs_.Face()) {
        cache_.Clear();
    }
    glyphs_.SetFace(face);
}

void TextRenderer::Close() {
    cache_.Clear();
    glyphs_.Close();
}

void TextRenderer::Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                        PixelOp op, int amount) {
    if (glyphs_.HasFonts()) {
        cache_.Draw(dst, x, y, text, rgb, op, amount);
    }
}

void TextRenderer::DrawEdged(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                             std::uint32_t edge, PixelOp op, int amount) {
    if (glyphs_.HasFonts()) {
        cache_.DrawEdged(dst, x, y, text, rgb, edge, op, amount);
    }
}

TextRenderer::Extent TextRenderer::Measure(const char* text) {
    return glyphs_.HasFonts() ? cache_.Measure(text) : Extent{};
}

bool TextRenderer::Provides(char32_t codePoint) {
    // A size outside 1 to kMaxFontSize provides nothing, and the font chain is not asked.
    const int size = cache_.Size();
    return size > 0 && size <= kMaxFontSize && glyphs_.Provides(size, codePoint);
}

}  // namespace kit
