#include "kit/sdl/window.h"

#include <cstdio>

#include "kit/frame_pacer.h"
#include "kit/sdl/render_driver.h"
#include "kit/sdl/window_fit.h"
#include "kit/sdl/window_icon.h"

namespace kit {
namespace {

SDL_Rect ToSdl(const Rect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// The window's size at start: `scale` times the picture, or the largest
// whole multiple that fits the usable part of the first display (where a
// centred window opens). A scale too large for it is brought down to the
// largest that fits, and the player is told in one line.
int StartScale(const WindowSettings& settings, int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return settings.scale > 0 ? settings.scale : 1;
    }
    const int scale = StartingScale(settings.scale, width, height, usable.w, usable.h);
    if (settings.scale > scale) {
        std::fprintf(stderr,
                     "doromoka: a window %d times the picture does not fit the display "
                     "(%dx%d); opening at %d times (%dx%d)\n",
                     settings.scale, usable.w, usable.h, scale, width * scale, height * scale);
    }
    return scale;
}

// Vsync is for displays that refresh 60 times a second, the game's own
// rate (59.94 Hz reports as 59 or 60). Anywhere else, held to the display,
// the game would run at the display's rate instead of its own.
bool DisplayRefreshesAt60Hz(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        return false;
    }
    return mode.refresh_rate == 59 || mode.refresh_rate == 60;
}

// The back buffer's bytes go into the texture unchanged: 0xAARRGGBB, or
// 0xXXRRGGBB where the window has no alpha (most do not). Matching the
// window lets SDL's software renderer stretch the texture straight into the
// window instead of converting pixel by pixel; the alpha byte is ignored
// either way, as the picture is copied without blending.
Uint32 TextureFormat(SDL_Window* window) {
    return SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                      : SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

bool Window::Open(const std::string& title, const PixelBuffer& back, const WindowSettings& settings,
                  std::string* error) {
    back_ = &back;
    pixelPerfect_ = settings.pixelPerfect;
    const int scale = StartScale(settings, back.width, back.height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               back.width * scale, back.height * scale, flags);
    if (window_ == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    // Never smaller than the game's own picture, where its texts still read.
    SDL_SetWindowMinimumSize(window_, back.width, back.height);
    SetWindowIcon(window_);
    if (!CreateRenderer(error)) {
        Close();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, TextureFormat(window_), SDL_TEXTUREACCESS_STREAMING,
                                 back.width, back.height);
    if (texture_ == nullptr) {
        *error = SDL_GetError();
        Close();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    StartVsyncAt60Hz();
    HideCursorInFullscreen();
    // Again: a renderer that needs OpenGL makes the window anew.
    SetWindowIcon(window_);
    return true;
}

bool Window::CreateRenderer(std::string* error) {
    renderer_ = SDL_CreateRenderer(window_, RenderDriverIndex(), 0);
    if (renderer_ == nullptr) {
        *error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Window::StartVsyncAt60Hz() {
    vsync_ = false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 ||
        (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
        return;  // SDL's software renderer cannot wait for the display
    }
    if (!SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE) || !DisplayRefreshesAt60Hz(window_)) {
        return;
    }
    vsync_ = SDL_RenderSetVSync(renderer_, 1) == 0;
}

void Window::StopVsync() {
    if (vsync_) {
        SDL_RenderSetVSync(renderer_, 0);
        vsync_ = false;
    }
}

void Window::Close() {
    if (cursorHidden_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorHidden_ = false;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    back_ = nullptr;
    vsync_ = false;
}

std::string Window::Title() const {
    return window_ == nullptr ? std::string() : SDL_GetWindowTitle(window_);
}

std::string Window::RendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) {
        return "";
    }
    return info.name;
}

bool Window::Fullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
    if (window_ != nullptr) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        HideCursorInFullscreen();
    }
}

// The pointer would only stand in the middle of the picture. The window
// manager may also take the window in and out of fullscreen, so this is
// checked at every present.
void Window::HideCursorInFullscreen() {
    const bool hide = Fullscreen();
    if (hide != cursorHidden_) {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
        cursorHidden_ = hide;
    }
}

bool Window::AsksToClose(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool Window::Compose(const PixelBuffer& picture) {
    if (renderer_ == nullptr || picture.width != back_->width || picture.height != back_->height) {
        return false;
    }
    SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(),
                      picture.width * static_cast<int>(sizeof(std::uint32_t)));
    // Sized by the drawable, not the window: on a high-DPI display it has
    // more pixels than the window has points.
    int outW = 0;
    int outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        return false;
    }
    place_ = PlacePicture(back_->width, back_->height, outW, outH, pixelPerfect_);
    // Only the bars are painted black: the picture covers the rest, and
    // painting under it too would cost the software renderer a full fill.
    Rect bars[4];
    SDL_Rect sdlBars[4];
    const int count = BarsAround(place_, outW, outH, bars);
    for (int k = 0; k < count; ++k) {
        sdlBars[k] = ToSdl(bars[k]);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (count > 0) {
        SDL_RenderFillRects(renderer_, sdlBars, count);
    }
    const SDL_Rect place = ToSdl(place_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    return true;
}

void Window::Present(const PixelBuffer& picture) {
    HideCursorInFullscreen();
    if (Compose(picture)) {
        lastPresentNs_ = MonotonicNs();
        SDL_RenderPresent(renderer_);
    }
}

bool Window::ReadComposed(std::vector<std::uint32_t>* pixels, int* width, int* height) {
    if (back_ == nullptr || !Compose(*back_) ||
        SDL_GetRendererOutputSize(renderer_, width, height) != 0) {
        return false;
    }
    pixels->assign(static_cast<std::size_t>(*width) * *height, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                                *width * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

}  // namespace kit
