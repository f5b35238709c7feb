#include "kit/win32/offscreen_backend.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "kit/raster/canvas.h"
#include "kit/stb/baked_text.h"
#include "kit/stb/picture_files.h"
#include "kit/stb/png_files.h"
#include "kit/win32/sound_files.h"

namespace kit {
namespace {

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

    int ReadKeyboard(char* keys) override;
    int Wait(int) override { return 0; }
    int ReadBackBuffer(std::uint32_t* pixels) override;
    int SaveBackBufferPng(const char* path) override;

  private:
    Canvas canvas_;
    KeySource* keys_;
    SoundFiles sounds_;
    BakedText text_;
};

void OffscreenBackend::End() {
    if (!canvas_.IsOpen()) {
        return;
    }
    sounds_.Clear();
    canvas_.Close();
    text_.Clear();
}

int OffscreenBackend::LoadImage(const char* path) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    if (const int shared = canvas_.ShareImage(path); shared != -1) {
        return shared;
    }
    auto picture = LoadPngPicture(path);
    return picture ? canvas_.AddImage(std::move(picture), path) : -1;
}

int OffscreenBackend::LoadImageSheet(const char* path, int count, int columns, int rows,
                                     int cellWidth, int cellHeight, int* handles) {
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    for (int k = 0; k < count; ++k) {
        handles[k] = -1;
    }
    if (!canvas_.IsOpen() || path == nullptr || columns <= 0 || rows <= 0 || cellWidth <= 0 ||
        cellHeight <= 0) {
        return -1;
    }
    auto picture = LoadPngPicture(path);
    if (!picture) {
        return -1;
    }
    return canvas_.AddSheet(std::move(picture), path, count, columns, rows, cellWidth, cellHeight,
                            handles);
}

int OffscreenBackend::LoadSound(const char* path, int) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    const int handle = canvas_.NewHandle();
    std::string error;
    if (!sounds_.Load(handle, path, &error)) {
        ReportLoadFailure(path, error);
        return -1;
    }
    return handle;
}

int OffscreenBackend::DeleteSound(int handle) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    sounds_.Delete(handle);
    return 0;
}

void OffscreenBackend::PrepareText(int size, const char* text) {
    if (canvas_.IsOpen() && text != nullptr) {
        text_.Prepare(size, text);
    }
}

int OffscreenBackend::DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    if (!canvas_.IsOpen() || text == nullptr) {
        return -1;
    }
    // An edge comes only with outlines on (kit::SetTextOutlines).
    text_.Draw(canvas_.TargetPixels(), x, y, text, color & 0xFFFFFFu, edgeColor, canvas_.TextOp(),
               canvas_.BlendAmount());
    return 0;
}

int OffscreenBackend::ReadKeyboard(char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    if (keys_ != nullptr) {
        keys_->Read(keys);
    } else {
        std::memset(keys, 0, 256);
    }
    return 0;
}

int OffscreenBackend::ReadBackBuffer(std::uint32_t* pixels) {
    if (!canvas_.IsOpen() || pixels == nullptr) {
        return -1;
    }
    const std::vector<std::uint32_t>& back = canvas_.Back().pixels;
    std::memcpy(pixels, back.data(), back.size() * sizeof(std::uint32_t));
    return 0;
}

int OffscreenBackend::SaveBackBufferPng(const char* path) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    std::string error;
    // A screenshot shows the window's picture, and the window shows no alpha.
    if (!WriteOpaquePngFile(canvas_.Back(), path, &error)) {
        std::fprintf(stderr, "doromoka: cannot write %s: %s\n", path, error.c_str());
        return -1;
    }
    return 0;
}

}  // namespace

std::unique_ptr<Backend> MakeOffscreenBackend(const OffscreenOptions& options) {
    return std::make_unique<OffscreenBackend>(options);
}

}  // namespace kit
