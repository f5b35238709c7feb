// Where the 640 x 480 picture goes: the window's size at start, and the
// picture's place inside whatever the window has become.
#pragma once

#include "kit/raster/pixel_buffer.h"

namespace kit {

// Room left on the display for the window's frame: a title bar above and
// thin borders around. Window managers differ; these cover the common ones.
constexpr int kTitleBarRoom = 64;
constexpr int kSideBorderRoom = 16;

// The largest whole multiple of width x height (at least 1) whose window,
// frame included, fits in a usable area of usableW x usableH.
int FittingScale(int width, int height, int usableW, int usableH);

// The window's scale at start when the player asked for `asked` times the
// picture (0: no wish): the wish when its window fits the usable area, the
// largest that fits when it does not (the window's title bar would be off
// the display), and FittingScale without a wish.
int StartingScale(int asked, int width, int height, int usableW, int usableH);

// The picture's place in an output of outW x outH pixels, centred, the rest
// left to black bars. Fitted: as large as the aspect allows. Pixel-perfect:
// the largest whole multiple that fits, so that every picture pixel is the
// same size on screen; an output too small for even one falls back to fitted.
// Never empty, never out of the output (for any output of at least 1 x 1).
Rect PlacePicture(int width, int height, int outW, int outH, bool pixelPerfect);

// The parts of an outW x outH output around `picture`: up to four bars
// (left, right, top, bottom). Returns how many it wrote into bars[4].
int BarsAround(const Rect& picture, int outW, int outH, Rect* bars);

}  // namespace kit
