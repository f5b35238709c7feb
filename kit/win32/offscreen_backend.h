// The Windows runner's backend: the kit's software rasterizer into the
// 640 x 480 back buffer, pictures and text from kit/stb, with no window, no
// sound device and no real time. It draws what the web backend draws
// without a page, and so what the desktop draws.
#pragma once

#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/key_source.h"

namespace kit {

struct OffscreenOptions {
    // Where the keys come from (not owned); nullptr: no key is ever down.
    KeySource* keys = nullptr;
    // The glyphs of the game's texts as the desktop draws them
    // (kit/raster/glyph_pack.h), and the TrueType font that draws any other.
    std::string glyphPackPath;
    std::string fontPath;
};

std::unique_ptr<Backend> MakeOffscreenBackend(const OffscreenOptions& options);

}  // namespace kit
