// Where the window's own texts get their glyphs: the faces a language's
// texts ask for by name, as each window has them (the desktop's font chain
// through fontconfig, the faces shipped beside the Windows program).
#pragma once

#include <string>
#include <vector>

#include "kit/raster/glyph_source.h"

namespace kit {

class OverlayFaces : public GlyphSource {
  public:
    // The face asked for from now on.
    virtual void SetFace(const std::string& face) = 0;
    // Whether there is a font to draw the face with.
    virtual bool HasFonts() = 0;
    // The family names of the font that draws the face's text first (none
    // without fonts).
    virtual std::vector<std::string> PrimaryFamilies() = 0;
    // Closes every font.
    virtual void Close() = 0;
};

}  // namespace kit
