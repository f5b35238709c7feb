#pragma once
// The title screen's logo and the big picture of the hero.
#include "image.h"

namespace assetgen {

// "ドロモカ" in brush letters with a bold outline, small enough to be drawn
// at four times its size. ok is false when no brush font is installed.
bool TitleLogo(Image& out);
// The hero in a fighting stance, chunky pixels, 300 x 492 with empty rows
// on top (drawn at 3/4 size centred low on the right of the title).
Image TitleHero();

}  // namespace assetgen
