#include "kit/sdl/window.h"

#include <algorithm>

#include "kit/sdl/window_icon.h"

namespace kit {

bool Window::Open(const std::string& title, PixelBuffer& back, std::string* error) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               back.width, back.height, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    SetWindowIcon(window_);
    back_ = SDL_CreateRGBSurfaceWithFormatFrom(back.pixels.data(), back.width, back.height, 32,
                                               back.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (back_ == nullptr) {
        *error = SDL_GetError();
        Close();
        return false;
    }
    SDL_SetSurfaceBlendMode(back_, SDL_BLENDMODE_NONE);
    return true;
}

void Window::Close() {
    if (back_ != nullptr) {
        SDL_FreeSurface(back_);
        back_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

std::string Window::Title() const {
    return window_ == nullptr ? std::string() : SDL_GetWindowTitle(window_);
}

void Window::Present() {
    if (window_ == nullptr) {
        return;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (screen == nullptr) {
        return;
    }
    // The largest whole picture that fits, centred; the rest stays black.
    const double scale = std::min(static_cast<double>(screen->w) / back_->w,
                                  static_cast<double>(screen->h) / back_->h);
    SDL_Rect place;
    place.w = std::max(1, static_cast<int>(back_->w * scale));
    place.h = std::max(1, static_cast<int>(back_->h * scale));
    place.x = (screen->w - place.w) / 2;
    place.y = (screen->h - place.h) / 2;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    if (place.w == back_->w && place.h == back_->h) {
        SDL_BlitSurface(back_, nullptr, screen, &place);
    } else {
        SDL_BlitScaled(back_, nullptr, screen, &place);
    }
    SDL_UpdateWindowSurface(window_);
}

bool Window::PollClose() {
    bool close = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            close = true;
        }
    }
    return close;
}

}  // namespace kit
