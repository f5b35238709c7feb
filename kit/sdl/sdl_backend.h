// The SDL backend: a real window with sound, or the same drawing offscreen
// (no window, no sound device, no real time) for tests and the headless runner.
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/key_source.h"
#include "kit/sdl/window_companion.h"

namespace kit {

struct SdlOptions {
    // No window, no sound device, no real time: PresentFrame and Wait return
    // at once. Sounds still load (and are checked) but play nowhere.
    bool offscreen = false;
    // Where the keys come from; nullptr reads the physical keyboard. When a
    // companion's hold ends with the player taking over, the keyboard.
    KeySource* keys = nullptr;
    // Draw a surface that is only ever copied to the back buffer straight
    // into the visible part, reusing unchanged scenery. Off: draw everything
    // plainly. Both give the same pixels.
    bool fastSurfaces = true;
    // What the game's window shows and does beside the game: the player's
    // interface (kit/sdl_comforts/desktop_comforts.h), not owned. nullptr:
    // the game alone, as the headless runner wants it.
    WindowCompanion* companion = nullptr;

    // The window, when there is one. `scale`: the window is that many times
    // 640 x 480; 0 picks the largest whole multiple that fits the display.
    int scale = 0;
    // Starts in desktop fullscreen (F11 and Alt+Enter toggle it).
    bool fullscreen = false;
    // Scales the picture by whole multiples only (F10 toggles it).
    bool pixelPerfect = false;
};

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);

}  // namespace kit
