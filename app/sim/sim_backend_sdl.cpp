// The desktop runner draws with the SDL backend offscreen.
#include "app/sim/sim_backend.h"
#include "kit/sdl/sdl_backend.h"

// Its text comes from the fonts the game asks for in the language chosen.
std::unique_ptr<kit::Backend> MakeSimBackend(kit::KeySource* keys, const std::string&) {
    return kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .keys = keys});
}
