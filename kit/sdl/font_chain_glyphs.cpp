#include "kit/sdl/font_chain_glyphs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// Whether `font` is the face the game's layout was made for: the Windows
// brush face the game asks for in Japanese, or the brush face standing in
// for it.
bool OriginalFace(const FontFile& font) {
    return std::any_of(font.families.begin(), font.families.end(), [](const std::string& family) {
        return family == kOriginalFace || family == kStandInFace;
    });
}

// How far above the baseline the ink of `font`'s Latin letters, digits and
// signs reaches, in pixels (0 when it has none of them).
int InkAscent(TTF_Font* font) {
    int highest = 0;
    for (char32_t cp = 0x21; cp < 0x7F; ++cp) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphIsProvided32(font, cp) != 0 &&
            TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) {
            highest = std::max(highest, maxY);
        }
    }
    return highest;
}

}  // namespace

void FontChainGlyphs::SetFace(const std::string& face) {
    if (face == face_ && resolved_) {
        return;
    }
    Close();
    face_ = face;
}

void FontChainGlyphs::Close() {
    for (auto& [size, sized] : sizes_) {
        for (TTF_Font* font : sized.fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
    }
    sizes_.clear();
    metrics_.clear();
    chain_.clear();
    if (resolved_) {
        ReleaseFontConfig();
    }
    resolved_ = false;
}

void FontChainGlyphs::Resolve() {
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

bool FontChainGlyphs::HasFonts() {
    Resolve();
    return !chain_.empty();
}

std::vector<std::string> FontChainGlyphs::PrimaryFamilies() {
    Resolve();
    return chain_.empty() ? std::vector<std::string>{} : chain_.front().families;
}

FontChainGlyphs::SizedFonts& FontChainGlyphs::FontsFor(int size) {
    auto found = sizes_.find(size);
    if (found != sizes_.end()) {
        return found->second;
    }
    SizedFonts& sized = sizes_[size];
    sized.fonts.assign(chain_.size(), nullptr);
    sized.tried.assign(chain_.size(), false);
    return sized;
}

TTF_Font* FontChainGlyphs::FontAt(SizedFonts& sized, int size, std::size_t i) {
    if (!sized.tried[i]) {
        sized.tried[i] = true;
        sized.fonts[i] = TTF_OpenFontIndex(chain_[i].path.c_str(), size, chain_[i].index);
        if (sized.fonts[i] != nullptr && !sized.ascentKnown) {
            // Every glyph sits on the baseline of the first font that opens.
            // The layout puts texts at the screen's edges for the original
            // face; another face's letters may reach above its ascent, and
            // are then set lower so that their ink stays inside the line.
            sized.ascent = TTF_FontAscent(sized.fonts[i]);
            if (!OriginalFace(chain_[i])) {
                sized.ascent = std::max(sized.ascent, InkAscent(sized.fonts[i]));
            }
            sized.ascentKnown = true;
        }
    }
    return sized.fonts[i];
}

bool FontChainGlyphs::Provides(int size, char32_t codePoint) {
    Resolve();
    SizedFonts& sized = FontsFor(size);
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        TTF_Font* font = FontAt(sized, size, i);
        if (font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0) {
            return true;
        }
    }
    return false;
}

bool FontChainGlyphs::Render(int size, char32_t codePoint, GlyphImage& glyph) {
    Resolve();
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
            return true;  // e.g. a space: nothing to draw, only the advance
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
        }
        if (!chain_[i].requested && SpacedProportionally(codePoint)) {
            SpaceProportionally(glyph, i, size, codePoint);
        }
        return true;
    }
    return false;
}

void FontChainGlyphs::SpaceProportionally(GlyphImage& glyph, std::size_t font, int size,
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
    } else if (!glyph.pixels.pixels.empty()) {
        // Spaced by its ink: the columns with any coverage.
        int inkLeft = glyph.pixels.width;
        int inkEnd = 0;
        for (const AlphaRun& run : FindAlphaRuns(glyph.pixels, glyph.pixels.Bounds()).runs) {
            inkLeft = std::min(inkLeft, static_cast<int>(run.start));
            inkEnd = std::max(inkEnd, static_cast<int>(run.end));
        }
        if (inkEnd > inkLeft) {
            change = InkSpacing(glyph.offsetX, inkLeft, inkEnd - inkLeft, glyph.advance, size);
        }
    }
    glyph.offsetX += change.shiftX;
    glyph.advance += change.advanceChange;
}

}  // namespace kit
