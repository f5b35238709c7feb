// The game's window: the 640 x 480 back buffer uploaded each frame into one
// streaming texture, which SDL's renderer scales into the window with
// nearest-neighbour sampling (on the GPU where there is one), between black
// bars. The window is sized in whole multiples of the picture, may go to
// desktop fullscreen, and may show the picture in whole multiples only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/raster/pixel_buffer.h"

namespace kit {

// Sees every event of the window, before the rest of the kit handles it.
class EventListener {
  public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const SDL_Event& event) = 0;
};

struct WindowSettings {
    // The window is `scale` times the picture; 0 picks the largest whole
    // multiple that fits the display.
    int scale = 0;
    bool fullscreen = false;
    // Whole multiples only, so every picture pixel is the same size.
    bool pixelPerfect = false;
};

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { Close(); }

    // Opens a resizable window showing `back`, which must outlive it.
    bool Open(const std::string& title, const PixelBuffer& back, const WindowSettings& settings,
              std::string* error);
    void Close();
    // Shows `picture`: the back buffer, or another picture of its size (the
    // pause screen over it). With vsync on, this waits for the display.
    void Present(const PixelBuffer& picture);

    bool Fullscreen() const;
    void SetFullscreen(bool on);
    bool PixelPerfect() const { return pixelPerfect_; }
    void SetPixelPerfect(bool on) { pixelPerfect_ = on; }
    // Whether presents are held to the display's refresh.
    bool Vsync() const { return vsync_; }
    void StopVsync();

    // Whether an event asks the window to close.
    static bool AsksToClose(const SDL_Event& event);

    // --- for tests ---
    std::string Title() const;
    // The renderer SDL runs ("software", "opengl", ...).
    std::string RendererName() const;
    SDL_Window* SdlWindow() { return window_; }
    // Draws the frame as Present would, without showing it, and reads the
    // output back as 0xAARRGGBB pixels with its size. The picture's place
    // in that output is PicturePlace().
    bool ReadComposed(std::vector<std::uint32_t>* pixels, int* width, int* height);
    Rect PicturePlace() const { return place_; }
    // When the last present was handed to the display (MonotonicNs).
    std::int64_t LastPresentNs() const { return lastPresentNs_; }

  private:
    bool CreateRenderer(std::string* error);
    void StartVsyncAt60Hz();
    // Uploads `picture` and draws it with its bars into the renderer.
    bool Compose(const PixelBuffer& picture);
    void HideCursorInFullscreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    const PixelBuffer* back_ = nullptr;
    bool pixelPerfect_ = false;
    bool vsync_ = false;
    bool cursorHidden_ = false;
    Rect place_;
    std::int64_t lastPresentNs_ = 0;
};

}  // namespace kit
