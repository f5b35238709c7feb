// The web backend: the game in a browser page. It draws with the kit's
// software rasterizer into the 640 x 480 back buffer, shows it on the page's
// canvas, reads the keyboard and pads, plays sounds with Web Audio and draws
// text from the glyphs and the brush font shipped with the page. Without a page (the
// runner under node) it draws offscreen, plays nothing and never waits.
#pragma once

#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/key_source.h"

namespace kit {

struct WebOptions {
    // false: no page, as in the runner under node: no canvas, no sound, no
    // real time.
    bool page = true;
    // Where the keys come from; nullptr reads the player's keyboard and pads.
    KeySource* keys = nullptr;
    // false: passes run one after another as fast as they can, for a scripted
    // run, and the canvas shows only what ShowBackBuffer puts there.
    bool realTime = true;
    // The glyphs of the game's texts as the desktop draws them
    // (kit/raster/glyph_pack.h), and the TrueType font that draws any other.
    std::string glyphPackPath;
    std::string fontPath;
    // See Surface: both give the same pixels.
    bool fastSurfaces = true;
};

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options);

// Shows the back buffer of the current web backend on the canvas now.
void ShowBackBuffer();

}  // namespace kit
