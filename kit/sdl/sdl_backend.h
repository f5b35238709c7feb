// The SDL backend: a real window with sound, or the same drawing offscreen
// (no window, no sound device, no real time) for tests and the headless runner.
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/key_source.h"

namespace kit {

struct SdlOptions {
    // No window, no sound device, no real time: PresentFrame and Wait return
    // at once. Sounds still load (and are checked) but play nowhere.
    bool offscreen = false;
    // Where the keys come from; nullptr reads the physical keyboard.
    KeySource* keys = nullptr;
    // Draw a surface that is only ever copied to the back buffer straight
    // into the visible part, reusing unchanged scenery. Off: draw everything
    // plainly. Both give the same pixels.
    bool fastSurfaces = true;
};

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);

}  // namespace kit
