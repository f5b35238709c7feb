#pragma once
// Draws text from an installed font into a mask, through FreeType. Used for
// the title logo and the labels of the contact sheet only.
#include <string>

#include "image.h"

namespace assetgen {

// A coverage mask: alpha holds coverage, colour is white.
struct TextMask {
    Image mask;
    bool ok = false;
};

// Renders UTF-8 text at a pixel size; `hard` thresholds the coverage so the
// result is crisp pixel art. The first of the font families that is
// installed is used (found through fontconfig).
TextMask RenderText(const std::string& utf8, int pixelSize, bool hard,
                    const std::vector<std::string>& families);

// The font families of the logo's brush lettering and of plain labels.
const std::vector<std::string>& BrushFonts();
const std::vector<std::string>& LabelFonts();

}  // namespace assetgen
