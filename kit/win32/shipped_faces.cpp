/*
 * Chooses the face the overlay's texts are drawn in and answers glyph questions from it. SetFace
 * looks the name up in kShippedFaces and opens each font file at most once, caching it by file
 * name. A name that is not listed, or whose file fails to open, falls back to the brush file.
 * Provides and Render answer false while no face is open. Close drops every opened font, so the
 * next SetFace opens its files afresh.
 */
#include "kit/win32/shipped_faces.h"

#include <cstdio>
#include <utility>

#include "kit/overlay_texts.h"

namespace kit {

ShippedFaces::ShippedFaces(std::filesystem::path folder, std::string brushFile)
    : folder_(std::move(folder)), brushFile_(std::move(brushFile)) {}

TrueTypeGlyphs* ShippedFaces::Opened(const std::string& file) {
    auto found = fonts_.find(file);
    // A failed open is stored too, as a null entry, so a bad file is reported once and not retried
    // until Close.
    if (found == fonts_.end()) {
        auto glyphs = std::make_unique<TrueTypeGlyphs>();
        std::string error;
        if (!glyphs->Open((folder_ / file).string(), &error)) {
            std::fprintf(stderr, "doromoka: %s\n", error.c_str());
            glyphs.reset();
        }
        found = fonts_.emplace(file, std::move(glyphs)).first;
    }
    return found->second.get();
}

void ShippedFaces::SetFace(const std::string& face) {
    current_ = nullptr;
    family_.clear();
    for (const ShippedFace& shipped : kShippedFaces) {
        if (face == shipped.family) {
            current_ = Opened(shipped.file);
            family_ = face;
        }
    }
    if (current_ == nullptr) {
        // The game's own face, asked for or standing in.
        current_ = Opened(brushFile_);
        family_ = OverlayTextsInUse().brushFace;
    }
    // Reached only when even the brush file will not open; HasFonts is then false and
    // PrimaryFamilies empty.
    if (current_ == nullptr) {
        family_.clear();
    }
}

std::vector<std::string> ShippedFaces::PrimaryFamilies() {
    if (current_ == nullptr) {
        return {};
    }
    return {family_};
}

void ShippedFaces::Close() {
    current_ = nullptr;
    family_.clear();
    fonts_.clear();
}

bool ShippedFaces::Provides(int size, char32_t codePoint) {
    return current_ != nullptr && current_->Provides(size, codePoint);
}

bool ShippedFaces::Render(int size, char32_t codePoint, GlyphImage& glyph) {
    return current_ != nullptr && current_->Render(size, codePoint, glyph);
}

}  // namespace kit
