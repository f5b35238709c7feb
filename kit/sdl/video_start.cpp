#include "kit/sdl/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "kit/sdl/display_loss.h"

namespace kit {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The waits before each further try, in milliseconds: a busy X server that
// is resetting itself takes a moment; a display that is not there at all
// costs the player this long before the message.
constexpr int kRetryWaitsMs[] = {50, 100, 200, 400, 800};

// The video driver for the display the environment names: X11 where there
// is an X display (as SDL itself prefers), else Wayland. Naming it keeps SDL
// from falling back to other drivers when the display fails for a moment:
// its invisible offscreen one, or Wayland's, whose library prints its own
// complaints on standard error.
const char* DriverForTheDisplay() {
    return std::getenv("DISPLAY") != nullptr ? "x11" : "wayland";
}

// One try: true with video started, or false with nothing started and
// `error` saying why.
bool TryOnce(const char* driver, std::string* error) {
    if (driver != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        *error = driver == nullptr
                     ? std::string("no display (") + SDL_GetError() + ")"
                     : std::string("no display (cannot open the ") +
                           (std::strcmp(driver, "x11") == 0 ? "X" : "Wayland") + " display)";
        return false;
    }
    return true;
}

}  // namespace

bool StartVideoOnDisplay(std::string* error) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        *error = "no display (DISPLAY is not set)";
        return false;
    }
    // SDL_VIDEODRIVER, when set, is the player's choice, made through SDL.
    const char* driver =
        std::getenv("SDL_VIDEODRIVER") == nullptr ? DriverForTheDisplay() : nullptr;
    WatchDisplayConnection();
    if (TryOnce(driver, error)) {
        return true;
    }
    for (const int wait : kRetryWaitsMs) {
        SDL_Delay(wait);
        if (TryOnce(driver, error)) {
            error->clear();
            return true;
        }
    }
    StopWatchingDisplayConnection();
    return false;
}

void StopVideoOnDisplay() {
    SDL_QuitSubSystem(kSubsystems);
    StopWatchingDisplayConnection();
}

}  // namespace kit
