#pragma once
// The title screen's logo and the big picture of the hero.
#include "image.h"

namespace assetgen {

// "ドロモカ" in brush letters with a bold outline, small enough to be drawn
// at four times its size. ok is false when no brush font is installed.
bool TitleLogo(Image& out);
// The hero in a fighting stance, chunky pixels, about 300 x 400.
Image TitleHero();

}  // namespace assetgen
