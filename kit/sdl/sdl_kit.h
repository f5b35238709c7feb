// The SDL backend's class, for the factory and for tests that look inside.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "kit/backend.h"
#include "kit/frame_pacer.h"
#include "kit/key_taps.h"
#include "kit/raster/canvas.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/raster/surface.h"
#include "kit/sdl/asset_file.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/sdl/sound_bank.h"
#include "kit/sdl/text_renderer.h"
#include "kit/sdl/window.h"
#include "kit/sdl/window_keys.h"

namespace kit {

class SdlBackend : public Backend {
  public:
    static constexpr int kWidth = Canvas::kWidth;
    static constexpr int kHeight = Canvas::kHeight;

    explicit SdlBackend(const SdlOptions& options)
        : options_(options), canvas_(options.fastSurfaces) {}
    ~SdlBackend() override { End(); }

    // --- for tests ---
    SoundBank& Sounds() { return sounds_; }
    TextRenderer& Text() { return text_; }
    Window& GameWindow() { return window_; }
    WindowKeys& GameWindowKeys() { return windowKeys_; }
    PixelBuffer& BackBuffer() { return canvas_.Back(); }
    // The surface behind a handle, nullptr for anything else.
    Surface* SurfaceOf(int handle) { return canvas_.SurfaceOf(handle); }

    // --- Backend ---
    void SetWindowTitle(const char* text) override;
    void SetWindowed(int windowed) override { windowed_ = windowed != 0; }
    int Init() override;
    void End() override;
    const char* LastError() override { return lastError_.c_str(); }
    void SetFontType(int) override {}  // smoothed, no outline: the only type drawn
    void SetFontFace(const char* face, int charset) override;
    void SetFontSize(int pixels) override { text_.SetSize(pixels); }
    int PresentFrame() override;
    int PumpMessages() override;
    void ClearTarget() override;
    int SetDrawTarget(int target) override;
    int MakeSurface(int width, int height, int alpha) override;
    void PrepareSurface(int handle) override;
    int LoadImage(const char* path) override;
    int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                       int cellHeight, int* handles) override;
    int DeleteImage(int handle) override;
    int LoadSound(const char* path, int voices) override;
    int PlaySound(int handle, int type, int fromStart) override;
    int StopSound(int handle) override;
    int DeleteSound(int handle) override;
    const char* SoundPath(int handle) override;
    int DrawImage(int x, int y, int handle, int transparent) override;
    int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                          int mirror) override;
    int SetBlendMode(int mode, int parameter) override;
    int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) override;
    void PrepareText(int size, const char* text) override;
    int ReadKeyboard(char* keys) override;
    void SetZRole(ZRole role) override;
    int Wait(int milliseconds) override;
    int ReadBackBuffer(std::uint32_t* pixels) override;
    int SaveBackBufferPng(const char* path) override;

  private:
    void PollEvents();
    // The picture the window shows for the back buffer.
    const PixelBuffer& Shown();
    void DispatchEvent(const SDL_Event& event);
    // The picture at `path`, or nullptr after one line on standard error.
    std::unique_ptr<Picture> LoadPicture(const char* path);
    // The line on standard error for a picture or sound that failed to load.
    static void ReportLoadFailure(const char* path, const LoadFailure& failure);

    SdlOptions options_;
    std::string title_;
    bool windowed_ = true;
    bool initialised_ = false;
    bool videoStarted_ = false;
    bool closed_ = false;
    bool soundWarned_ = false;
    std::string lastError_;

    Canvas canvas_;  // the back buffer, the images and every drawing on them
    Window window_;
    WindowKeys windowKeys_;
    KeyTaps keyTaps_;  // the physical keyboard's
    FramePacer pacer_;
    SoundBank sounds_;
    TextRenderer text_;
    WindowCompanion* companion_ = nullptr;  // the options' one while the window is open
};

}  // namespace kit
