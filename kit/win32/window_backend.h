// The game in a window of its own on Windows: what the offscreen backend
// draws, shown at the largest whole multiple of 640 x 480 that fits the
// screen and scaled crisply (StretchDIBits), at 60 passes a second; F11
// and Alt+Enter borderless fullscreen, F10 whole multiples only (each
// change told to the comforts); keys read by their place (scan codes), a
// tap quicker than a pass counted once; the player's comforts
// (kit/win32/window_comforts.h) beside the game, whose pause holds its
// time. Its sounds play through WASAPI, mixed as the desktop mixes
// (kit/win32/window_sounds.h), and the comforts steer their volume.
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/player_settings.h"
#include "kit/win32/offscreen_backend.h"
#include "kit/win32/window_comforts.h"

namespace kit {

// `settings`: fullscreen and pixel-perfect to start with. `comforts` (not
// owned; nullptr: none, and the game's time stands still while the window
// has not the focus) are told of every display change. `options.keys`: a
// replay's keys, read in place of the keyboard (all keys up once it has
// ended). `scale`: the window is that many times 640 x 480 when it fits; 0
// (or too large) picks the largest that fits.
std::unique_ptr<Backend> MakeWindowBackend(const OffscreenOptions& options,
                                           const PlayerSettings& settings, WindowComforts* comforts,
                                           int scale = 0);

}  // namespace kit
