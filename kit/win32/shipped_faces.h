// The faces the Windows window draws its own texts in (the pause screen,
// the volume indicator, the prompt to go on): TrueType files shipped in
// fonts/ beside the program, found by the face's name, rasterised with
// stb_truetype. A face with no file there, or whose file will not open,
// is drawn in the brush font, which names itself as its family so that
// the overlay says so.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/comforts/overlay_faces.h"
#include "kit/stb/truetype_glyphs.h"

namespace kit {

class ShippedFaces : public OverlayFaces {
  public:
    // The faces in `folder`; `brushFile` the brush font's file name there.
    ShippedFaces(std::filesystem::path folder, std::string brushFile);

    void SetFace(const std::string& face) override;
    bool HasFonts() override { return current_ != nullptr; }
    std::vector<std::string> PrimaryFamilies() override;
    void Close() override;
    bool Provides(int size, char32_t codePoint) override;
    bool Render(int size, char32_t codePoint, GlyphImage& glyph) override;

  private:
    // The glyphs of `file` in the folder, opened once; nullptr when it
    // will not open.
    TrueTypeGlyphs* Opened(const std::string& file);

    std::filesystem::path folder_;
    std::string brushFile_;
    std::map<std::string, std::unique_ptr<TrueTypeGlyphs>> fonts_;  // by file name
    TrueTypeGlyphs* current_ = nullptr;
    std::string family_;  // the face current_ draws
};

// The faces shipped, by family and by file name in fonts/ (from Debian's
// fonts-ipafont-gothic and fonts-dejavu-core, each beside its licence).
struct ShippedFace {
    const char* family;
    const char* file;
};
inline constexpr ShippedFace kShippedFaces[] = {
    {"IPAPGothic", "ipagp.ttf"},
    {"DejaVu Sans", "DejaVuSans.ttf"},
};

}  // namespace kit
