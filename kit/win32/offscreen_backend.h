// The Windows runner's backend: the kit's software rasterizer into the
// 640 x 480 back buffer, pictures and text from kit/stb, with no window, no
// sound device and no real time. It draws what the web backend draws
// without a page, and so what the desktop draws.
#pragma once

#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/key_source.h"
#include "kit/raster/canvas.h"
#include "kit/stb/baked_text.h"
#include "kit/stb/picture_files.h"
#include "kit/win32/sound_files.h"

namespace kit {

struct OffscreenOptions {
    // Where the keys come from (not owned); nullptr: no key is ever down.
    KeySource* keys = nullptr;
    // The glyphs of the game's texts as the desktop draws them
    // (kit/raster/glyph_pack.h), and the TrueType font that draws any other.
    std::string glyphPackPath;
    std::string fontPath;
};

// The glyphs for `language` and the brush font in fonts/ beside the
// program, and the keys from `keys`.
OffscreenOptions TextFilesBesideProgram(const std::string& language, KeySource* keys);

// The window backend (kit/win32/window_backend.h) draws as this one does and
// adds the window, the keyboard and the frame's pace.
class OffscreenBackend : public Backend {
  public:
    explicit OffscreenBackend(const OffscreenOptions& options)
        : canvas_(true), keys_(options.keys), text_(options.glyphPackPath, options.fontPath) {}
    ~OffscreenBackend() override { End(); }

    int Init() override {
        if (!canvas_.IsOpen()) {
            canvas_.Open();
        }
        return 0;
    }
    void End() override;
    void SetFontSize(int pixels) override { text_.SetSize(pixels); }

    int PresentFrame() override { return canvas_.IsOpen() ? 0 : 1; }
    int PumpMessages() override { return canvas_.IsOpen() ? 0 : 1; }
    void ClearTarget() override { canvas_.ClearTarget(); }

    int SetDrawTarget(int target) override { return canvas_.SetDrawTarget(target); }
    int MakeSurface(int width, int height, int) override {
        return canvas_.MakeSurface(width, height);
    }
    void PrepareSurface(int handle) override { canvas_.PrepareSurface(handle); }
    int LoadImage(const char* path) override;
    int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                       int cellHeight, int* handles) override;
    int DeleteImage(int handle) override { return canvas_.DeleteImage(handle); }

    int LoadSound(const char* path, int voices) override;
    int PlaySound(int handle, int, int) override { return sounds_.Has(handle) ? 0 : -1; }
    int StopSound(int handle) override { return sounds_.Has(handle) ? 0 : -1; }
    int DeleteSound(int handle) override;
    const char* SoundPath(int handle) override { return sounds_.PathOf(handle); }

    int DrawImage(int x, int y, int handle, int transparent) override {
        return canvas_.DrawImage(x, y, handle, transparent);
    }
    int DrawImageCentered(int x, int y, double scale, double, int handle, int transparent,
                          int mirror) override {
        return canvas_.DrawImageCentered(x, y, scale, handle, transparent, mirror);
    }
    int SetBlendMode(int mode, int parameter) override {
        canvas_.SetBlendMode(mode, parameter);
        return 0;
    }
    int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) override;
    void PrepareText(int size, const char* text) override;

    // The script's keys, or none.
    int ReadKeyboard(char* keys) override;
    int Wait(int) override { return 0; }
    int ReadBackBuffer(std::uint32_t* pixels) override { return CopyBackBuffer(canvas_, pixels); }
    int SaveBackBufferPng(const char* path) override { return SaveBackBuffer(canvas_, path); }

  protected:
    const PixelBuffer& Back() const { return canvas_.Back(); }
    bool IsOpen() const { return canvas_.IsOpen(); }

  private:
    Canvas canvas_;
    KeySource* keys_;
    SoundFiles sounds_;
    BakedText text_;
};

std::unique_ptr<Backend> MakeOffscreenBackend(const OffscreenOptions& options);

}  // namespace kit
