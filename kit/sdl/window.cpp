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
    if (other_ != nullptr) {
        SDL_FreeSurface(other_);
        other_ = nullptr;
    }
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

SDL_Surface* Window::SurfaceOf(const PixelBuffer& picture) {
    if (back_->pixels == picture.pixels.data()) {
        return back_;
    }
    if (picture.width != back_->w || picture.height != back_->h) {
        return nullptr;
    }
    if (other_ == nullptr || other_->pixels != picture.pixels.data()) {
        if (other_ != nullptr) {
            SDL_FreeSurface(other_);
        }
        // SDL only reads the pixels of a surface that is blitted from.
        other_ = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
            picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (other_ != nullptr) {
            SDL_SetSurfaceBlendMode(other_, SDL_BLENDMODE_NONE);
        }
    }
    return other_;
}

void Window::Present(const PixelBuffer& picture) {
    if (window_ == nullptr) {
        return;
    }
    SDL_Surface* source = SurfaceOf(picture);
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (source == nullptr || screen == nullptr) {
        return;
    }
    // The largest whole picture that fits, centred; the rest stays black.
    const double scale = std::min(static_cast<double>(screen->w) / source->w,
                                  static_cast<double>(screen->h) / source->h);
    SDL_Rect place;
    place.w = std::max(1, static_cast<int>(source->w * scale));
    place.h = std::max(1, static_cast<int>(source->h * scale));
    place.x = (screen->w - place.w) / 2;
    place.y = (screen->h - place.h) / 2;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    if (place.w == source->w && place.h == source->h) {
        SDL_BlitSurface(source, nullptr, screen, &place);
    } else {
        SDL_BlitScaled(source, nullptr, screen, &place);
    }
    SDL_UpdateWindowSurface(window_);
}

bool Window::PollClose() {
    bool close = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (listener_ != nullptr) {
            listener_->OnEvent(event);
        }
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            close = true;
        }
    }
    return close;
}

}  // namespace kit
