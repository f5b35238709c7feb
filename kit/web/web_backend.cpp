#include "kit/web/web_backend.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kit/go_on.h"
#include "kit/kit.h"
#include "kit/overlay_texts.h"
#include "kit/raster/canvas.h"
#include "kit/stb/baked_text.h"
#include "kit/stb/picture_files.h"
#include "kit/web/arriving_pictures.h"
#include "kit/web/page_bridge.h"
#include "kit/web/web_sounds.h"

namespace kit {
namespace {

// How many passes of a scripted run go by before the page gets a moment.
constexpr int kScriptedPassesPerBreath = 30;

class WebBackend : public Backend {
  public:
    explicit WebBackend(const WebOptions& options)
        : options_(options),
          canvas_(options.fastSurfaces),
          sounds_(options.page),
          text_(options.glyphPackPath, options.fontPath, [this](const std::string& path) {
              return options_.page && access(path.c_str(), F_OK) != 0 &&
                     page::FileFetchedLater(path.c_str());
          }) {}
    ~WebBackend() override { End(); }

    int Init() override;
    void End() override;
    const char* LastError() override { return ""; }
    void SetFontSize(int pixels) override { text_.SetSize(pixels); }

    int PresentFrame() override;
    int PumpMessages() override { return canvas_.IsOpen() ? 0 : 1; }
    void ClearTarget() override { canvas_.ClearTarget(); }

    int SetDrawTarget(int target) override { return canvas_.SetDrawTarget(target); }
    int MakeSurface(int width, int height, int) override {
        RunPendingPreparation();
        return canvas_.MakeSurface(width, height);
    }
    void PrepareSurface(int handle) override { canvas_.PrepareSurface(handle); }
    void PrepareWhenPicturesReady(void (*prepare)()) override;
    int LoadImage(const char* path) override;
    int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                       int cellHeight, int* handles) override;
    int DeleteImage(int handle) override {
        return arriving_.Forget(handle) ? 0 : canvas_.DeleteImage(handle);
    }

    int LoadSound(const char* path, int voices) override;
    int PlaySound(int handle, int type, int fromStart) override;
    int StopSound(int handle) override;
    int DeleteSound(int handle) override;
    const char* SoundPath(int handle) override { return sounds_.PathOf(handle); }

    int DrawImage(int x, int y, int handle, int transparent) override {
        AwaitPicture(handle);
        return canvas_.DrawImage(x, y, handle, transparent);
    }
    int DrawImageCentered(int x, int y, double scale, double, int handle, int transparent,
                          int mirror) override {
        AwaitPicture(handle);
        return canvas_.DrawImageCentered(x, y, scale, handle, transparent, mirror);
    }
    int SetBlendMode(int mode, int parameter) override {
        canvas_.SetBlendMode(mode, parameter);
        return 0;
    }
    int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) override;
    void PrepareText(int size, const char* text) override;

    int ReadKeyboard(char* keys) override;
    void SetZRole(ZRole role) override;
    int Wait(int milliseconds) override;
    int ReadBackBuffer(std::uint32_t* pixels) override { return CopyBackBuffer(canvas_, pixels); }
    int SaveBackBufferPng(const char* path) override { return SaveBackBuffer(canvas_, path); }

    void Show();

  private:
    bool Arriving(const char* path) const;
    void AddArrived(ArrivingPictures::Picture& picture);
    void AwaitPicture(int handle) {
        if (!arriving_.Empty()) {
            AwaitArriving(handle);
        }
    }
    void AwaitArriving(int handle);
    void RunPendingPreparation();
    // The glyphs come after the first picture (the title draws no text): a
    // text prepared before they have come is prepared once they are there,
    // and the first text drawn before then waits for them.
    bool GlyphsComing();
    void AwaitGlyphs();
    void PrepareWaitingTexts();
    bool PlayerKeys() const { return options_.page && options_.keys == nullptr; }
    void ShowPrompt();

    WebOptions options_;
    Canvas canvas_;
    WebSounds sounds_;
    ArrivingPictures arriving_;
    // Start-up work that waits for the pictures still on their way.
    void (*pendingPreparation_)() = nullptr;
    BakedText text_;
    std::vector<std::pair<int, std::string>> waitingTexts_;  // size, text
    bool glyphsThere_ = false;
    std::vector<std::uint8_t> rgba_;  // the back buffer as the canvas takes it
    double passStart_ = 0;
    int scriptedPasses_ = 0;
    ZRole zRole_ = ZRole::kGoOn;
    GoOnPrompt prompt_;
    int promptOpacity_ = 0;  // as the page shows it
    bool promptPad_ = false;
};

// The page's clock in nanoseconds, for the prompt's wait.
std::int64_t PageNs() {
    return static_cast<std::int64_t>(page::Now() * 1e6);
}

WebBackend* current = nullptr;

int WebBackend::Init() {
    if (canvas_.IsOpen()) {
        return 0;
    }
    canvas_.Open();
    rgba_.assign(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight * 4, 255);
    current = this;
    if (options_.page) {
        passStart_ = page::Now();
    }
    return 0;
}

void WebBackend::End() {
    if (!canvas_.IsOpen()) {
        return;
    }
    sounds_.Clear();
    arriving_.Clear();
    canvas_.Close();
    text_.Clear();
    if (current == this) {
        current = nullptr;
    }
}

void WebBackend::Show() {
    if (!options_.page || !canvas_.IsOpen()) {
        return;
    }
    // 0xAARRGGBB words to R, G, B, A bytes; the canvas shows no alpha.
    const std::vector<std::uint32_t>& pixels = canvas_.Back().pixels;
    std::uint8_t* out = rgba_.data();
    for (const std::uint32_t pixel : pixels) {
        out[0] = static_cast<std::uint8_t>(pixel >> 16);
        out[1] = static_cast<std::uint8_t>(pixel >> 8);
        out[2] = static_cast<std::uint8_t>(pixel);
        out += 4;
    }
    page::Present(rgba_.data());
}

int WebBackend::PresentFrame() {
    if (!canvas_.IsOpen()) {
        return 1;
    }
    if (!options_.page) {
        return 0;
    }
    // One picture that has come is decoded after each frame, before the
    // game draws it: a few milliseconds at a time, not all in one frame.
    ArrivingPictures::Picture arrived;
    if (!arriving_.Empty() && arriving_.TakeArrived(arrived)) {
        AddArrived(arrived);
    } else if (!waitingTexts_.empty() && !GlyphsComing()) {
        PrepareWaitingTexts();
    } else if (pendingPreparation_ != nullptr && arriving_.Empty()) {
        RunPendingPreparation();
    }
    if (!options_.realTime) {
        if (++scriptedPasses_ % kScriptedPassesPerBreath == 0) {
            page::Sleep(0);
        }
        return 0;
    }
    const double drawn = page::Now();
    ShowPrompt();
    Show();
    const double shown = page::Now();
    page::RecordFrame(drawn - passStart_, shown - drawn);
    page::NextFrame();
    passStart_ = page::Now();
    return 0;
}

int WebBackend::Wait(int milliseconds) {
    if (canvas_.IsOpen() && options_.page && options_.realTime && milliseconds > 0) {
        page::Sleep(milliseconds);
    }
    return 0;
}

int WebBackend::ReadKeyboard(char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    if (options_.keys != nullptr) {
        options_.keys->Read(keys);
    } else if (options_.page) {
        const page::Pressed pressed = page::ReadKeys(keys);
        if (pressed != page::Pressed::kNothing) {
            prompt_.Pressed(PageNs(), pressed == page::Pressed::kPadButton);
        }
        AddGoOnKeys(keys, zRole_);
    } else {
        std::memset(keys, 0, 256);
    }
    return 0;
}

void WebBackend::SetZRole(ZRole role) {
    zRole_ = role;
    if (PlayerKeys()) {
        prompt_.RoleNow(role, PageNs());
    }
}

// The prompt is an element of the page over the canvas, not in its pixels,
// so the game's picture stays the desktop's; the page hears only of changes.
void WebBackend::ShowPrompt() {
    const int opacity = PlayerKeys() ? prompt_.Opacity(PageNs()) : 0;
    const bool pad = prompt_.PadLast();
    if (opacity == promptOpacity_ && (opacity == 0 || pad == promptPad_)) {
        return;
    }
    promptOpacity_ = opacity;
    promptPad_ = pad;
    const OverlayTexts& texts = OverlayTextsInUse();
    page::ShowPrompt(opacity, texts.prompt, texts.promptStart, texts.tap, pad);
}

// The page fetches this file after the first picture.
bool WebBackend::Arriving(const char* path) const {
    return options_.page && access(path, F_OK) != 0 && page::FileComing(path);
}

void WebBackend::AddArrived(ArrivingPictures::Picture& picture) {
    auto decoded = LoadPngPicture(picture.path.c_str());
    if (!decoded) {
        return;  // named by LoadPicture; its handles draw nothing
    }
    if (picture.count == 0) {
        canvas_.AddImage(std::move(decoded), picture.path, picture.handles[0]);
    } else {
        canvas_.AddSheet(std::move(decoded), picture.path.c_str(), picture.count, picture.columns,
                         picture.rows, picture.cellWidth, picture.cellHeight,
                         picture.handles.data(), true);
    }
}

// Drawn now, the preparation would hold the first picture until every
// picture it draws had come; it waits for them instead, between frames.
void WebBackend::PrepareWhenPicturesReady(void (*prepare)()) {
    if (arriving_.Empty()) {
        prepare();
    } else {
        pendingPreparation_ = prepare;
    }
}

// Runs with normal blending whatever the frame left set, and leaves the
// blending as it found it.
void WebBackend::RunPendingPreparation() {
    void (*prepare)() = pendingPreparation_;
    if (prepare == nullptr) {
        return;
    }
    pendingPreparation_ = nullptr;
    const int mode = canvas_.BlendMode();
    const int amount = canvas_.BlendAmount();
    canvas_.SetBlendMode(kBlendNormal, 0);
    prepare();
    canvas_.SetBlendMode(mode, amount);
}

// A picture drawn before its file has come waits for it: the game's pass
// goes on with the picture, later, rather than without it.
void WebBackend::AwaitArriving(int handle) {
    ArrivingPictures::Picture picture;
    if (!arriving_.Take(handle, picture)) {
        return;
    }
    if (access(picture.path.c_str(), F_OK) != 0) {
        page::WaitForFile(picture.path.c_str());
    }
    AddArrived(picture);
}

int WebBackend::LoadImage(const char* path) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    if (const int shared = canvas_.ShareImage(path); shared != -1) {
        return shared;
    }
    if (Arriving(path)) {
        const int handle = canvas_.NewHandle();
        arriving_.Add({.path = path, .handles = {handle}});
        return handle;
    }
    auto picture = LoadPngPicture(path);
    return picture ? canvas_.AddImage(std::move(picture), path) : -1;
}

int WebBackend::LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                               int cellHeight, int* handles) {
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
    if (Arriving(path)) {
        ArrivingPictures::Picture sheet{.path = path,
                                        .count = count,
                                        .columns = columns,
                                        .rows = rows,
                                        .cellWidth = cellWidth,
                                        .cellHeight = cellHeight};
        for (int k = 0; k < count; ++k) {
            handles[k] = canvas_.NewHandle();
            sheet.handles.push_back(handles[k]);
        }
        arriving_.Add(std::move(sheet));
        return 0;
    }
    auto picture = LoadPngPicture(path);
    if (!picture) {
        return -1;
    }
    return canvas_.AddSheet(std::move(picture), path, count, columns, rows, cellWidth, cellHeight,
                            handles);
}

int WebBackend::LoadSound(const char* path, int voices) {
    if (!canvas_.IsOpen() || path == nullptr) {
        return -1;
    }
    const int handle = canvas_.NewHandle();
    std::string error;
    if (!sounds_.Load(handle, path, voices, &error)) {
        ReportLoadFailure(path, error);
        return -1;
    }
    return handle;
}

int WebBackend::PlaySound(int handle, int type, int) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    // Every play starts from the beginning; type 3 loops, anything else plays once.
    sounds_.Play(handle, type == kPlayLoop);
    return 0;
}

int WebBackend::StopSound(int handle) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    sounds_.Stop(handle);
    return 0;
}

int WebBackend::DeleteSound(int handle) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    sounds_.Delete(handle);
    return 0;
}

bool WebBackend::GlyphsComing() {
    if (!glyphsThere_) {
        glyphsThere_ = !Arriving(options_.glyphPackPath.c_str());
    }
    return !glyphsThere_;
}

void WebBackend::AwaitGlyphs() {
    if (GlyphsComing()) {
        page::WaitForFile(options_.glyphPackPath.c_str());
        glyphsThere_ = true;
    }
    PrepareWaitingTexts();
}

void WebBackend::PrepareWaitingTexts() {
    for (const auto& [size, text] : waitingTexts_) {
        text_.Prepare(size, text.c_str());
    }
    waitingTexts_.clear();
    waitingTexts_.shrink_to_fit();
}

void WebBackend::PrepareText(int size, const char* text) {
    if (!canvas_.IsOpen() || text == nullptr) {
        return;
    }
    if (GlyphsComing()) {
        waitingTexts_.emplace_back(size, text);
        return;
    }
    text_.Prepare(size, text);
}

int WebBackend::DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    if (!canvas_.IsOpen() || text == nullptr) {
        return -1;
    }
    AwaitGlyphs();
    // An edge comes only with outlines on (kit::SetTextOutlines).
    text_.Draw(canvas_.TargetPixels(), x, y, text, color & 0xFFFFFFu, edgeColor, canvas_.TextOp(),
               canvas_.BlendAmount());
    return 0;
}

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options) {
    return std::make_unique<WebBackend>(options);
}

void ShowBackBuffer() {
    if (current != nullptr) {
        current->Show();
    }
}

}  // namespace kit
