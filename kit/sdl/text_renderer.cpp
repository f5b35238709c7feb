#include "kit/sdl/text_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kit {

char32_t NextCodePoint(const char*& p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char lead = s[0];
    int length = 0;
    char32_t cp = 0;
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
        ++p;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) {  // also stops at the terminating zero
            ++p;
            return 0xFFFD;
        }
        cp = cp << 6 | (s[i] & 0x3F);
    }
    p += length;
    return cp;
}

void TextRenderer::SetFace(const std::string& face) {
    if (face == face_ && resolved_) {
        return;
    }
    Close();
    face_ = face;
}

void TextRenderer::Close() {
    for (auto& [size, sized] : sizes_) {
        for (TTF_Font* font : sized.fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
    }
    sizes_.clear();
    glyphs_.clear();
    metrics_.clear();
    chain_.clear();
    if (resolved_) {
        ReleaseFontConfig();
    }
    resolved_ = false;
}

void TextRenderer::Resolve() {
    if (resolved_) {
        return;
    }
    resolved_ = true;
    chain_ = ResolveFontChain(face_);
    if (warned_) {
        return;
    }
    if (chain_.empty()) {
        warned_ = true;
        std::fprintf(stderr, "doromoka: no font found; text is not drawn (install %s)\n",
                     kStandInPackage);
    } else if (std::none_of(chain_.begin(), chain_.end(),
                            [](const FontFile& font) { return font.japanese; })) {
        // Every text of the game is Japanese: without such a font only its
        // digits and Latin letters show.
        warned_ = true;
        std::fprintf(stderr,
                     "doromoka: no installed font has Japanese characters; Japanese text is not "
                     "drawn (install %s)\n",
                     kStandInPackage);
    }
}

std::vector<std::string> TextRenderer::PrimaryFamilies() {
    Resolve();
    return chain_.empty() ? std::vector<std::string>{} : chain_.front().families;
}

TextRenderer::SizedFonts& TextRenderer::FontsFor(int size) {
    auto found = sizes_.find(size);
    if (found != sizes_.end()) {
        return found->second;
    }
    SizedFonts& sized = sizes_[size];
    sized.fonts.assign(chain_.size(), nullptr);
    sized.tried.assign(chain_.size(), false);
    return sized;
}

TTF_Font* TextRenderer::FontAt(SizedFonts& sized, int size, std::size_t i) {
    if (!sized.tried[i]) {
        sized.tried[i] = true;
        sized.fonts[i] = TTF_OpenFontIndex(chain_[i].path.c_str(), size, chain_[i].index);
        if (sized.fonts[i] != nullptr && !sized.ascentKnown) {
            // Every glyph sits on the baseline of the first font that opens.
            sized.ascent = TTF_FontAscent(sized.fonts[i]);
            sized.ascentKnown = true;
        }
    }
    return sized.fonts[i];
}

const TextRenderer::Glyph& TextRenderer::GlyphFor(int size, char32_t codePoint) {
    const std::uint64_t key = static_cast<std::uint64_t>(size) << 32 | codePoint;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second;
    }
    Glyph& glyph = glyphs_[key];  // a character no font has stays an empty glyph
    SizedFonts& sized = FontsFor(size);
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (!sized.ascentKnown) {
            FontAt(sized, size, 0);
        }
        TTF_Font* font = FontAt(sized, size, i);
        if (font == nullptr || TTF_GlyphIsProvided32(font, codePoint) == 0) {
            continue;
        }
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            continue;
        }
        glyph.advance = advance;
        glyph.offsetX = minX < 0 ? minX : 0;
        glyph.offsetY = sized.ascent - TTF_FontAscent(font);
        SDL_Surface* rendered =
            TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            break;  // e.g. a space: nothing to draw, only the advance
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (argb != nullptr) {
            glyph.pixels = PixelBuffer(argb->w, argb->h, 0u);
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                std::memcpy(glyph.pixels.Row(y),
                            static_cast<const char*>(argb->pixels) + y * argb->pitch,
                            static_cast<std::size_t>(argb->w) * 4);
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            glyph.runs = FindAlphaRuns(glyph.pixels, glyph.pixels.Bounds());
        }
        if (!chain_[i].requested && SpacedProportionally(codePoint)) {
            SpaceProportionally(glyph, i, size, codePoint);
        }
        break;
    }
    return glyph;
}

void TextRenderer::SpaceProportionally(Glyph& glyph, std::size_t font, int size,
                                       char32_t codePoint) {
    if (metrics_.size() != chain_.size()) {
        metrics_.resize(chain_.size());
    }
    if (!metrics_[font]) {
        metrics_[font] =
            std::make_unique<ProportionalMetrics>(chain_[font].path, chain_[font].index);
    }
    SpacingChange change;
    if (metrics_[font]->Present()) {
        change = metrics_[font]->For(codePoint, size);
    } else if (!glyph.runs.runs.empty()) {
        int inkLeft = glyph.pixels.width;
        int inkEnd = 0;
        for (const AlphaRun& run : glyph.runs.runs) {
            inkLeft = std::min(inkLeft, static_cast<int>(run.start));
            inkEnd = std::max(inkEnd, static_cast<int>(run.end));
        }
        change = InkSpacing(glyph.offsetX, inkLeft, inkEnd - inkLeft, glyph.advance, size);
    }
    glyph.offsetX += change.shiftX;
    glyph.advance += change.advanceChange;
}

TextRenderer::Extent TextRenderer::Measure(const char* text) {
    Resolve();
    Extent extent;
    if (chain_.empty() || size_ <= 0 || size_ > kMaxFontSize || text == nullptr) {
        return extent;
    }
    for (const char* p = text; *p != '\0';) {
        const char32_t cp = NextCodePoint(p);
        if (cp < 0x20) {
            continue;
        }
        const Glyph& glyph = GlyphFor(size_, cp);
        for (const AlphaRun& run : glyph.runs.runs) {
            extent.inkRight = std::max(extent.inkRight, extent.advance + glyph.offsetX + run.end);
        }
        extent.advance += glyph.advance;
    }
    return extent;
}

bool TextRenderer::Provides(char32_t codePoint) {
    Resolve();
    if (size_ <= 0 || size_ > kMaxFontSize) {
        return false;
    }
    SizedFonts& sized = FontsFor(size_);
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        TTF_Font* font = FontAt(sized, size_, i);
        if (font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0) {
            return true;
        }
    }
    return false;
}

void TextRenderer::Draw(PixelBuffer& dst, int x, int y, const char* text, std::uint32_t rgb,
                        PixelOp op, int amount) {
    Resolve();
    if (chain_.empty() || size_ <= 0 || size_ > kMaxFontSize || text == nullptr) {
        return;
    }
    int penX = x;
    for (const char* p = text; *p != '\0';) {
        const char32_t cp = NextCodePoint(p);
        if (cp < 0x20) {
            continue;  // control characters draw nothing
        }
        const Glyph& glyph = GlyphFor(size_, cp);
        if (!glyph.pixels.pixels.empty()) {
            BlitTinted(dst, glyph.pixels, glyph.runs, penX + glyph.offsetX, y + glyph.offsetY, rgb,
                       op, amount);
        }
        penX += glyph.advance;
    }
}

}  // namespace kit
