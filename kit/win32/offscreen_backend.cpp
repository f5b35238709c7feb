#include "kit/win32/offscreen_backend.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "kit/kit.h"
#include "kit/raster/canvas.h"
#include "kit/raster/glyph_cache.h"
#include "kit/raster/glyph_pack.h"
#include "kit/stb/file_bytes.h"
#include "kit/stb/png_files.h"
#include "kit/stb/truetype_glyphs.h"
#include "kit/win32/sound_files.h"

namespace kit {
namespace {

class OffscreenBackend : public Backend {
  public:
    explicit OffscreenBackend(const OffscreenOptions& options) : options_(options), canvas_(true) {}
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
    std::unique_ptr<Picture> LoadPicture(const char* path);
    void OpenFont();

    OffscreenOptions options_;
    Canvas canvas_;
    SoundFiles sounds_;
    PackedGlyphs baked_;
    TrueTypeGlyphs font_;
    GlyphSourcePair bakedThenFont_{baked_, font_};
    GlyphCache text_;
    bool fontTried_ = false;
};

void OffscreenBackend::End() {
    if (!canvas_.IsOpen()) {
        return;
    }
    sounds_.Clear();
    canvas_.Close();
    text_.Clear();
}

// One line for a file that cannot be loaded; none for a file that is not
// there at all when that was said already (no File/ folder was found).
void ReportLoadFailure(const char* path, const std::string& error) {
    std::error_code status;
    if (!MissingFilesReported() &&
        std::filesystem::status(path, status).type() == std::filesystem::file_type::not_found) {
        return;
    }
    std::fprintf(stderr, "doromoka: cannot load %s: %s\n", path, error.c_str());
}

std::unique_ptr<Picture> OffscreenBackend::LoadPicture(const char* path) {
    std::string error;
    auto picture = DecodePngFile(path, &error);
    if (!picture) {
        ReportLoadFailure(path, error);
    }
    return picture;
}

int OffscreenBackend::LoadImage(const char* path) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    if (const int shared = canvas_.ShareImage(path); shared != -1) {
        return shared;
    }
    auto picture = LoadPicture(path);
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
    auto picture = LoadPicture(path);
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

// The baked glyphs give the desktop's pixels; the font draws what they lack.
// Either alone will do.
void OffscreenBackend::OpenFont() {
    fontTried_ = true;
    std::string error;
    std::vector<unsigned char> bytes;
    const bool baked =
        ReadFileBytes(options_.glyphPackPath.c_str(), bytes, &error) &&
        baked_.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     &error);
    if (!baked) {
        std::fprintf(stderr, "doromoka: cannot read the glyphs %s (%s)\n",
                     options_.glyphPackPath.c_str(), error.c_str());
    }
    const bool font = font_.Open(options_.fontPath, &error);
    if (!font) {
        std::fprintf(stderr, "doromoka: no font found (%s)%s\n", error.c_str(),
                     baked ? "" : "; text is not drawn");
    }
    text_.SetSource(baked && font ? static_cast<GlyphSource*>(&bakedThenFont_)
                    : baked       ? static_cast<GlyphSource*>(&baked_)
                    : font        ? static_cast<GlyphSource*>(&font_)
                                  : nullptr);
}

void OffscreenBackend::PrepareText(int size, const char* text) {
    if (!canvas_.IsOpen() || text == nullptr) {
        return;
    }
    if (!fontTried_) {
        OpenFont();
    }
    const int drawingSize = text_.Size();
    text_.SetSize(size);
    text_.Measure(text);  // decodes and keeps every glyph
    text_.SetSize(drawingSize);
}

int OffscreenBackend::DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    if (!canvas_.IsOpen() || text == nullptr) {
        return -1;
    }
    if (!fontTried_) {
        OpenFont();
    }
    // An edge comes only with outlines on (kit::SetTextOutlines).
    text_.DrawEdged(canvas_.TargetPixels(), x, y, text, color & 0xFFFFFFu, edgeColor,
                    canvas_.TextOp(), canvas_.BlendAmount());
    return 0;
}

int OffscreenBackend::ReadKeyboard(char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    if (options_.keys != nullptr) {
        options_.keys->Read(keys);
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
