#include "kit/sdl/render_driver.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kit {

bool HasGpuRenderNode(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

namespace {

// Mesa's own switch for OpenGL in software.
bool OpenGlForcedToSoftware() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

int RenderDriverIndex() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        return -1;
    }
    if (HasGpuRenderNode("/dev/dri") && !OpenGlForcedToSoftware()) {
        return -1;
    }
    for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && std::strcmp(info.name, "software") == 0) {
            return index;
        }
    }
    return -1;
}

}  // namespace kit
