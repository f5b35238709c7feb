#include "kit/sdl/picture_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "kit/sdl/quiet_stderr.h"

namespace kit {

std::unique_ptr<Picture> DecodePicture(const char* path, std::string* error) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    {
        const QuietStderr quiet;
        decoded = IMG_Load_RW(file, 1);
    }
    if (decoded == nullptr) {
        *error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (argb == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    picture->pixels = PixelBuffer(argb->w, argb->h, 0u);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(picture->pixels.Row(y),
                    static_cast<const char*>(argb->pixels) + y * argb->pitch,
                    static_cast<std::size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return picture;
}

bool WritePng(const PixelBuffer& buffer, const char* path, std::string* error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(buffer.pixels.data()), buffer.width, buffer.height, 32,
        buffer.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path) == 0;
    if (!ok) {
        *error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace kit
