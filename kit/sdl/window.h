// The game's window: the 640 x 480 back buffer scaled to fit the window
// with its aspect kept (black bars), nearest neighbour, through the
// window's own surface (no GPU).
#pragma once

#include <SDL.h>

#include <string>

#include "kit/raster/pixel_buffer.h"

namespace kit {

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { Close(); }

    // Opens a resizable window showing `back`, which must outlive it.
    bool Open(const std::string& title, PixelBuffer& back, std::string* error);
    void Close();
    void Present();
    // Handles pending events; true when the window was asked to close.
    bool PollClose();
    // For tests: the caption.
    std::string Title() const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Surface* back_ = nullptr;  // wraps the back buffer's pixels
};

}  // namespace kit
