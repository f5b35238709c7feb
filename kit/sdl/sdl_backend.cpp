#include "kit/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/excerpt.h"
#include "kit/kit.h"
#include "kit/sdl/key_map.h"
#include "kit/sdl/picture_io.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/sdl/video_start.h"

namespace kit {
namespace {

constexpr int kEventPollMs = 4;

// Runs the sound device on SDL's silent driver while it opens, then puts
// the environment back as it was.
class DummyAudioDriver {
  public:
    DummyAudioDriver() {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        hadOld_ = old != nullptr;
        if (hadOld_) {
            old_ = old;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyAudioDriver() {
        if (hadOld_) {
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    bool hadOld_ = false;
    std::string old_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) {
    return std::make_unique<SdlBackend>(options);
}

void SdlBackend::SetWindowTitle(const char* text) {
    title_ = text == nullptr ? "" : text;
}

void SdlBackend::SetFontFace(const char* face, int) {
    text_.SetFace(face == nullptr ? "" : face);
}

int SdlBackend::Init() {
    if (initialised_) {
        return 0;
    }
    lastError_.clear();
    closed_ = false;
    const bool windowed = !options_.offscreen;
    if (!windowed) {
        // Offscreen nothing reads SDL's quit events, so a signal such as
        // SIGTERM must keep its usual effect of ending the process.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    if (windowed) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!StartVideoOnDisplay(&lastError_)) {
            return -1;
        }
        videoStarted_ = true;
    }
    canvas_.Open();
    if (windowed) {
        std::string error;
        const WindowSettings settings{.scale = options_.scale,
                                      .fullscreen = options_.fullscreen,
                                      .pixelPerfect = options_.pixelPerfect};
        if (!window_.Open(title_, canvas_.Back(), settings, &error)) {
            lastError_ = "cannot open the window (" + error + ")";
            StopVideoOnDisplay();
            videoStarted_ = false;
            canvas_.Close();
            return -1;
        }
    }
    TTF_Init();

    std::string soundError;
    bool soundOpen = false;
    if (windowed) {
        soundOpen = sounds_.Open(&soundError);
    } else {
        const DummyAudioDriver silent;
        soundOpen = sounds_.Open(&soundError);
    }
    if (!soundOpen && !soundWarned_) {
        soundWarned_ = true;
        std::fprintf(stderr, "doromoka: no sound device (%s); playing silent\n",
                     soundError.c_str());
    }

    companion_ = options_.companion;
    if (companion_ != nullptr) {
        companion_->Start(kWidth, kHeight, soundOpen);
    }

    pacer_.FollowVsync(window_.Vsync());
    windowKeys_.Reset();
    keyTaps_.Forget();
    initialised_ = true;
    return 0;
}

void SdlBackend::End() {
    if (!initialised_) {
        return;
    }
    if (companion_ != nullptr) {
        companion_->Stop();
        companion_ = nullptr;
    }
    sounds_.Close();
    text_.Close();
    TTF_Quit();
    window_.Close();
    if (videoStarted_) {
        StopVideoOnDisplay();
        videoStarted_ = false;
    }
    canvas_.Close();
    initialised_ = false;
}

void SdlBackend::PollEvents() {
    // Offscreen a companion (in tests) still has events to read.
    if (!videoStarted_ && companion_ == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        DispatchEvent(event);
    }
    if (companion_ != nullptr && companion_->QuitWanted()) {
        closed_ = true;
    }
}

// Each event goes to the first part of the kit that takes it; what none
// takes is only there to keep SDL's keyboard state current. A companion
// sees every event.
void SdlBackend::DispatchEvent(const SDL_Event& event) {
    if (companion_ != nullptr) {
        companion_->OnEvent(event);
    }
    if (Window::AsksToClose(event)) {
        closed_ = true;
        return;
    }
    if (windowKeys_.Handle(event, window_)) {
        if (companion_ != nullptr) {
            companion_->DisplayChanged(window_.Fullscreen(), window_.PixelPerfect());
        }
        return;
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        keyTaps_.Pressed(DirectInputCodeOf(event.key.keysym.scancode));
    }
}

int SdlBackend::PresentFrame() {
    if (!initialised_) {
        return 1;
    }
    const bool shown = companion_ == nullptr || companion_->NextPass();
    if (options_.offscreen || !shown) {
        return 0;
    }
    // The picture was drawn by the pass that ends with this call: it is
    // shown at once, and the wait for the next frame's time comes after.
    // The next pass then reads the keys as soon as that wait is over and
    // its picture reaches the screen when it ends, as this one's did.
    // Waiting first and showing after would hold every finished picture
    // back for the rest of its frame: a whole frame more from key to screen.
    window_.Present(Shown());
    pacer_.AfterPresent();
    if (window_.Vsync() && !pacer_.FollowsVsync()) {
        window_.StopVsync();  // the display does not hold the presents
    }
    return 0;
}

int SdlBackend::PumpMessages() {
    PollEvents();
    if (companion_ != nullptr && !closed_) {
        const bool scriptUsedUp = options_.keys != nullptr && options_.keys->Finished();
        const WindowCompanion::Held held = companion_->Hold(
            canvas_.Back(), scriptUsedUp,
            [this](const PixelBuffer& picture) { window_.Present(picture); },
            [this] {
                PollEvents();
                return !closed_;
            });
        if (held != WindowCompanion::Held::kNo) {
            pacer_.Reset();     // the next frame counts from now, not from before the hold
            keyTaps_.Forget();  // keys around a pause follow the pause's own rule
        }
        if (held == WindowCompanion::Held::kTookOver) {
            options_.keys = nullptr;  // from now on the keyboard and the pads play the game
        }
    }
    return closed_ ? 1 : 0;
}

const PixelBuffer& SdlBackend::Shown() {
    const PixelBuffer& back = canvas_.Back();
    return companion_ != nullptr ? companion_->Shown(back) : back;
}

int SdlBackend::Wait(int milliseconds) {
    if (!initialised_ || options_.offscreen || milliseconds <= 0) {
        return 0;
    }
    // Keeps the window responsive; a close seen here is reported by the
    // next PumpMessages.
    const std::int64_t end = MonotonicNs() + static_cast<std::int64_t>(milliseconds) * 1000000;
    for (std::int64_t now = MonotonicNs(); now < end; now = MonotonicNs()) {
        PollEvents();
        SleepUntilNs(std::min(end, now + kEventPollMs * 1000000));
    }
    PollEvents();
    return 0;
}

int SdlBackend::ReadKeyboard(char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    if (options_.keys != nullptr) {
        options_.keys->Read(keys);
    } else {
        if (videoStarted_) {
            ReadSdlKeys(keys);
        } else {
            std::memset(keys, 0, 256);
        }
        // A key tapped since the last read is down for this one, even if
        // it is already up again.
        keyTaps_.AddTo(keys);
        windowKeys_.Withhold(keys);
    }
    if (companion_ != nullptr) {
        companion_->MergeKeys(keys);
    }
    return 0;
}

void SdlBackend::SetZRole(ZRole role) {
    if (companion_ != nullptr) {
        companion_->SetZRole(role);
    }
}

void SdlBackend::ClearTarget() {
    if (initialised_) {
        canvas_.ClearTarget();
    }
}

int SdlBackend::SetDrawTarget(int target) {
    return initialised_ ? canvas_.SetDrawTarget(target) : -1;
}

// Surfaces are opaque whatever `alpha` asks: the game only ever asks for that.
int SdlBackend::MakeSurface(int width, int height, int) {
    return initialised_ ? canvas_.MakeSurface(width, height) : -1;
}

void SdlBackend::PrepareSurface(int handle) {
    if (initialised_) {
        canvas_.PrepareSurface(handle);
    }
}

void SdlBackend::ReportLoadFailure(const char* path, const LoadFailure& failure) {
    if (!failure.missing || MissingFilesReported()) {
        std::fprintf(stderr, "doromoka: cannot load %s: %s\n", path, failure.reason.c_str());
    }
}

std::unique_ptr<Picture> SdlBackend::LoadPicture(const char* path) {
    LoadFailure failure;
    auto picture = DecodePicture(path, &failure);
    if (!picture) {
        ReportLoadFailure(path, failure);
    }
    return picture;
}

int SdlBackend::LoadImage(const char* path) {
    if (!initialised_ || path == nullptr) {
        return -1;
    }
    if (const int shared = canvas_.ShareImage(path); shared != -1) {
        return shared;
    }
    auto picture = LoadPicture(path);
    return picture ? canvas_.AddImage(std::move(picture), path) : -1;
}

int SdlBackend::LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                               int cellHeight, int* handles) {
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    for (int k = 0; k < count; ++k) {
        handles[k] = -1;
    }
    if (!initialised_ || path == nullptr || columns <= 0 || rows <= 0 || cellWidth <= 0 ||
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

int SdlBackend::DeleteImage(int handle) {
    return canvas_.DeleteImage(handle);
}

int SdlBackend::LoadSound(const char* path, int voices) {
    if (!initialised_ || path == nullptr || !sounds_.IsOpen()) {
        return -1;
    }
    const int handle = canvas_.NewHandle();  // images and sounds share one count
    LoadFailure failure;
    if (!sounds_.Load(handle, path, voices, &failure)) {
        ReportLoadFailure(path, failure);
        return -1;
    }
    return handle;
}

int SdlBackend::PlaySound(int handle, int type, int) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    // A replay fast-forwarding plays no sound of a pass whose picture is
    // not shown; music (looping) always starts.
    if (companion_ != nullptr && !companion_->PassShown() && type != kPlayLoop) {
        return 0;
    }
    // Every play starts from the beginning; type 3 loops, anything else plays once.
    sounds_.Play(handle, type == kPlayLoop);
    return 0;
}

int SdlBackend::StopSound(int handle) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    sounds_.Stop(handle);
    return 0;
}

int SdlBackend::DeleteSound(int handle) {
    if (!sounds_.Has(handle)) {
        return -1;
    }
    sounds_.Delete(handle);
    return 0;
}

const char* SdlBackend::SoundPath(int handle) {
    return sounds_.PathOf(handle);
}

int SdlBackend::SetBlendMode(int mode, int parameter) {
    canvas_.SetBlendMode(mode, parameter);
    return 0;
}

int SdlBackend::DrawImage(int x, int y, int handle, int transparent) {
    return initialised_ ? canvas_.DrawImage(x, y, handle, transparent) : -1;
}

// The game never turns a picture, so the angle is not used.
int SdlBackend::DrawImageCentered(int x, int y, double scale, double, int handle, int transparent,
                                  int mirror) {
    return initialised_ ? canvas_.DrawImageCentered(x, y, scale, handle, transparent, mirror) : -1;
}

int SdlBackend::DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    if (!initialised_ || text == nullptr) {
        return -1;
    }
    // An edge comes only with outlines on (kit::SetTextOutlines).
    text_.DrawEdged(canvas_.TargetPixels(), x, y, text, color & 0xFFFFFFu, edgeColor,
                    canvas_.TextOp(), canvas_.BlendAmount());
    return 0;
}

void SdlBackend::PrepareText(int size, const char* text) {
    if (!initialised_ || text == nullptr) {
        return;
    }
    const int current = text_.Size();
    text_.SetSize(size);
    text_.Measure(text);  // rasterises and keeps every glyph
    text_.SetSize(current);
}

int SdlBackend::ReadBackBuffer(std::uint32_t* pixels) {
    if (!initialised_ || pixels == nullptr) {
        return -1;
    }
    const std::vector<std::uint32_t>& back = canvas_.Back().pixels;
    std::memcpy(pixels, back.data(), back.size() * sizeof(std::uint32_t));
    return 0;
}

int SdlBackend::SaveBackBufferPng(const char* path) {
    if (!initialised_ || path == nullptr) {
        return -1;
    }
    std::string error;
    // A screenshot shows what the window would, and the window ignores alpha.
    if (!WritePng(canvas_.Back(), path, true, &error)) {
        std::fprintf(stderr, "doromoka: cannot write %s: %s\n", Excerpt(path, 200).c_str(),
                     error.c_str());
        return -1;
    }
    return 0;
}

}  // namespace kit
