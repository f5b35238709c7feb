// The desktop runner draws with the SDL backend offscreen.
#include "app/sim/sim_backend.h"
#include "kit/sdl/sdl_backend.h"

std::unique_ptr<kit::Backend> MakeSimBackend(kit::KeySource* keys) {
    return kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .keys = keys});
}
