/*
 * Decodes the icon PNG built into the program and hands its pixels to SDL as the window's icon; a
 * failed decode or a null window leaves the icon unchanged.
 */
#include "kit/sdl/window_icon.h"

#include "kit/sdl/picture_io.h"
#include "kit/sdl/window_icon_png.h"

namespace kit {

void SetWindowIcon(SDL_Window* window) {
    LoadFailure failure;
    const std::unique_ptr<Picture> icon = DecodePng(kWindowIconPng, kWindowIconPngSize, &failure);
    if (!icon || window == nullptr) {
        return;
    }
    PixelBuffer& pixels = icon->pixels;
    // The surface borrows the decoded pixels (pitch: 4 bytes per pixel per row) and is freed
    // before `icon` goes out of scope.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
        SDL_FreeSurface(surface);
    }
}

}  // namespace kit
