// The game's window: the 640 x 480 back buffer scaled to fit the window
// with its aspect kept (black bars), nearest neighbour, through the
// window's own surface (no GPU).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "kit/sdl/pixel_buffer.h"

namespace kit {

// Sees every event the window handles, before the window does.
class EventListener {
  public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const SDL_Event& event) = 0;
};

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { Close(); }

    // Opens a resizable window showing `back`, which must outlive it.
    bool Open(const std::string& title, PixelBuffer& back, std::string* error);
    void Close();
    // Shows `picture`: the back buffer, or another picture of its size.
    void Present(const PixelBuffer& picture);
    // Handles pending events, showing each to the listener first; true
    // when the window was asked to close.
    bool PollClose();
    void SetEventListener(EventListener* listener) { listener_ = listener; }
    // For tests: the caption.
    std::string Title() const;

  private:
    SDL_Window* window_ = nullptr;
    // Wraps the pixels of `picture` in a surface: the back buffer's own, or
    // one kept for the last other picture shown.
    SDL_Surface* SurfaceOf(const PixelBuffer& picture);

    SDL_Surface* back_ = nullptr;   // wraps the back buffer's pixels
    SDL_Surface* other_ = nullptr;  // wraps another picture's pixels
    EventListener* listener_ = nullptr;
};

}  // namespace kit
