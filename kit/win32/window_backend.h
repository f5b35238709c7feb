// The game in a window of its own on Windows: what the offscreen backend
// draws, shown at the largest whole multiple of 640 x 480 that fits the
// screen and scaled crisply (StretchDIBits), at 60 passes a second; F11
// and Alt+Enter borderless fullscreen, F10 whole multiples only, O the HUD's
// outline (each change told to the settings' listener); keys read
// by their place (scan codes), a tap quicker than a pass counted once; the
// game's time stands still while the window has not the focus. No sound
// yet.
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/player_settings.h"
#include "kit/win32/offscreen_backend.h"

namespace kit {

// `settings`: fullscreen, pixel-perfect and the outline to start with; the
// volume and mute are kept as they are. `listener` (not owned) may be
// nullptr. `options.keys`: a replay's keys, read in place of the keyboard
// (all keys up once it has ended). `scale`: the window is that many times
// 640 x 480 when it fits; 0 (or too large) picks the largest that fits.
std::unique_ptr<Backend> MakeWindowBackend(const OffscreenOptions& options,
                                           const PlayerSettings& settings,
                                           SettingsListener* listener, int scale = 0);

}  // namespace kit
