// The game in a window of its own on Windows: what the offscreen backend
// draws, shown at the largest whole multiple of 640 x 480 that fits the
// screen and scaled crisply (StretchDIBits), at 60 passes a second; F11
// and Alt+Enter borderless fullscreen, F10 whole multiples only; keys read
// by their place (scan codes), a tap quicker than a pass counted once; the
// game's time stands still while the window has not the focus. No sound
// yet.
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/win32/offscreen_backend.h"

namespace kit {

std::unique_ptr<Backend> MakeWindowBackend(const OffscreenOptions& options);

}  // namespace kit
