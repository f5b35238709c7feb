// The desktop window's overlay (kit/comforts/screen_overlay.h), its texts
// drawn in the font chain that fontconfig finds for their face.
#pragma once

#include <string>
#include <vector>

#include "kit/comforts/screen_overlay.h"
#include "kit/sdl/font_chain_glyphs.h"

namespace kit {

// The font chain's glyphs as the overlay asks for them.
class FontChainFaces : public OverlayFaces {
  public:
    void SetFace(const std::string& face) override { glyphs_.SetFace(face); }
    bool HasFonts() override { return glyphs_.HasFonts(); }
    std::vector<std::string> PrimaryFamilies() override { return glyphs_.PrimaryFamilies(); }
    void Close() override { glyphs_.Close(); }
    bool Provides(int size, char32_t codePoint) override {
        return glyphs_.Provides(size, codePoint);
    }
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override {
        return glyphs_.Render(size, codePoint, glyph);
    }

  private:
    FontChainGlyphs glyphs_;
};

namespace detail {
// Made before the overlay that draws with them, and gone after it.
struct DesktopFaces {
    FontChainFaces faces;
};
}  // namespace detail

class WindowOverlay : private detail::DesktopFaces, public ScreenOverlay {
  public:
    WindowOverlay() : ScreenOverlay(faces) {}
};

}  // namespace kit
