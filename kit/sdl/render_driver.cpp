#include "kit/sdl/render_driver.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/excerpt.h"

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

// The index of SDL's renderer called `name` (as SDL compares: any case), or -1.
int DriverNamed(const char* name) {
    for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && SDL_strcasecmp(info.name, name) == 0) {
            return index;
        }
    }
    return -1;
}

}  // namespace

int RenderDriverIndex() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked != nullptr && asked[0] != '\0') {
        if (DriverNamed(asked) >= 0) {
            return -1;  // SDL takes the hint's
        }
        // SDL would quietly go on to its own first choice.
        std::fprintf(stderr,
                     "doromoka: SDL_RENDER_DRIVER=%s names no renderer here; choosing one\n",
                     Excerpt(asked).c_str());
    }
    if (HasGpuRenderNode("/dev/dri") && !OpenGlForcedToSoftware()) {
        return -1;
    }
    return DriverNamed("software");
}

}  // namespace kit
