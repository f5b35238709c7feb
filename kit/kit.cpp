// Forwards every kit:: operation to the current backend, and keeps what all
// backends share: the random generator, text formatting and the observer.
#include "kit/kit.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <random>

#include "kit/backend.h"
#include "kit/text_format.h"

namespace kit {
namespace {

// Stands in while no program has chosen a backend.
class NoBackend : public Backend {
  public:
    // Init fails until UseBackend has named a real backend, and LastError then says why.
    int Init() override { return -1; }
    void End() override {}
    const char* LastError() override { return "no backend chosen"; }
    // Non-zero means stopped (and, for PumpMessages, closed), so a frame loop driven by these ends
    // at once instead of running with no window.
    int PresentFrame() override { return 1; }
    int PumpMessages() override { return 1; }
    void ClearTarget() override {}
    int SetDrawTarget(int) override { return -1; }
    int MakeSurface(int, int, int) override { return -1; }
    int LoadImage(const char*) override { return -1; }
    // Every requested cell gets -1, so a caller that checks its handles sees each one as failed; a
    // null array is skipped.
    int LoadImageSheet(const char*, int count, int, int, int, int, int* handles) override {
        for (int k = 0; handles != nullptr && k < count; ++k) {
            handles[k] = -1;
        }
        return -1;
    }
    int DeleteImage(int) override { return -1; }
    int LoadSound(const char*, int) override { return -1; }
    int PlaySound(int, int, int) override { return -1; }
    int StopSound(int) override { return -1; }
    int DeleteSound(int) override { return -1; }
    const char* SoundPath(int) override { return nullptr; }
    int DrawImage(int, int, int, int) override { return -1; }
    int DrawImageCentered(int, int, double, double, int, int, int) override { return -1; }
    int SetBlendMode(int, int) override { return 0; }
    int DrawText(int, int, const char*, unsigned, unsigned) override { return -1; }
    // All 256 bytes are zeroed so no key reads as down; only a null array gives -1.
    int ReadKeyboard(char* keys) override {
        for (int k = 0; keys != nullptr && k < 256; ++k) {
            keys[k] = 0;
        }
        return keys == nullptr ? -1 : 0;
    }
    int Wait(int) override { return 0; }
};

// The fallback that CurrentBackend returns while no backend is set; as a namespace-scope object,
// the reference to it stays valid for the whole run.
NoBackend none;
Backend* current = nullptr;
// While null, PlaySound, StopSound and Wait report nothing; otherwise each reports its call before
// forwarding it.
Observer* observer = nullptr;
bool missingFilesReported = true;
// Seeded with 1, so the sequence is the same on every run until SeedRandom or SeedRandomFromClock
// is called.
std::mt19937 generator(1);
std::uint64_t randomCalls = 0;
bool outlines = false;

}  // namespace

// The kit does not take ownership: the backend must outlive its time as the current one.
void UseBackend(Backend* backend) {
    current = backend;
}

Backend& CurrentBackend() {
    return current != nullptr ? *current : none;
}

void SetObserver(Observer* o) {
    observer = o;
}

// These set-up wrappers always return 0, whatever the backend does with the call.
int SetWindowTitle(const char* text) {
    CurrentBackend().SetWindowTitle(text);
    return 0;
}
int SetLogOutput(int) {
    return 0;
}
int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
    CurrentBackend().SetScreenMode(width, height, colorBits, refreshRate);
    return 0;
}
int SetWindowed(int windowed) {
    CurrentBackend().SetWindowed(windowed);
    return 0;
}
int Init() {
    return CurrentBackend().Init();
}
int End() {
    CurrentBackend().End();
    return 0;
}
const char* LastError() {
    return CurrentBackend().LastError();
}

int SetFontType(int type) {
    CurrentBackend().SetFontType(type);
    return 0;
}
int SetFontFace(const char* face, int charset) {
    CurrentBackend().SetFontFace(face, charset);
    return 0;
}
int SetFontSize(int pixels) {
    CurrentBackend().SetFontSize(pixels);
    return 0;
}

int PresentFrame() {
    return CurrentBackend().PresentFrame();
}
int PumpMessages() {
    return CurrentBackend().PumpMessages();
}
int ClearTarget() {
    CurrentBackend().ClearTarget();
    return 0;
}

int SetDrawTarget(int target) {
    return CurrentBackend().SetDrawTarget(target);
}
int MakeSurface(int width, int height, int alpha) {
    return CurrentBackend().MakeSurface(width, height, alpha);
}
int PrepareSurface(int handle) {
    CurrentBackend().PrepareSurface(handle);
    return 0;
}
void PrepareWhenPicturesReady(void (*prepare)()) {
    CurrentBackend().PrepareWhenPicturesReady(prepare);
}
// The trailing int is dropped here, so the backend sees only the path.
int LoadImage(const char* path, int) {
    return CurrentBackend().LoadImage(path);
}
int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                   int cellHeight, int* handles, int) {
    return CurrentBackend().LoadImageSheet(path, count, columns, rows, cellWidth, cellHeight,
                                           handles);
}
int DeleteImage(int handle) {
    return CurrentBackend().DeleteImage(handle);
}

// Only stored here; backends read it through MissingFilesReported.
void SetMissingFilesReported(bool reported) {
    missingFilesReported = reported;
}
bool MissingFilesReported() {
    return missingFilesReported;
}

int LoadSound(const char* path, int voices, int) {
    return CurrentBackend().LoadSound(path, voices);
}
// The observer sees the call even when the handle is invalid and the backend then does nothing.
int PlaySound(int handle, int type, int fromStart) {
    if (observer != nullptr) {
        observer->OnPlaySound(handle, type);
    }
    return CurrentBackend().PlaySound(handle, type, fromStart);
}
int StopSound(int handle) {
    if (observer != nullptr) {
        observer->OnStopSound(handle);
    }
    return CurrentBackend().StopSound(handle);
}
int DeleteSound(int handle) {
    return CurrentBackend().DeleteSound(handle);
}
const char* SoundPath(int handle) {
    return CurrentBackend().SoundPath(handle);
}

int DrawImage(int x, int y, int handle, int transparent) {
    return CurrentBackend().DrawImage(x, y, handle, transparent);
}
int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                      int mirror) {
    return CurrentBackend().DrawImageCentered(x, y, scale, angle, handle, transparent, mirror);
}
int SetBlendMode(int mode, int parameter) {
    return CurrentBackend().SetBlendMode(mode, parameter);
}

// Each channel is clamped to 0..255 and alpha is always 0xFF, so the result is never 0 and always
// asks for an outline as an edge colour. MakeColor(300, -5, 128) gives 0xFFFF0080.
unsigned MakeColor(int r, int g, int b) {
    auto channel = [](int v) { return static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void SetTextOutlines(bool on) {
    outlines = on;
}

bool TextOutlines() {
    return outlines;
}

int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    if (text == nullptr) {
        return -1;
    }
    // While outlines are off, the edge colour becomes 0, so the backend draws no outline.
    return CurrentBackend().DrawText(x, y, text, color, outlines ? edgeColor : 0);
}

int PrepareText(int size, const char* text) {
    if (text == nullptr) {
        return -1;
    }
    CurrentBackend().PrepareText(size, text);
    return 0;
}

namespace {

// Shared by both variadic entry points. The va_list is read once, by FormatText, which is told the
// buffer's size.
int DrawFormatted(int x, int y, unsigned color, unsigned edgeColor, const char* format,
                  va_list args) {
    if (format == nullptr) {
        return -1;
    }
    char text[1024];  // fixed, so that drawing the HUD never allocates
    FormatText(text, sizeof text, format, args);
    return DrawText(x, y, text, color, edgeColor);
}

}  // namespace

// Passes edge colour 0, so this text is never outlined.
int DrawTextFormat(int x, int y, unsigned color, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = DrawFormatted(x, y, color, 0, format, args);
    va_end(args);
    return result;
}

int DrawTextFormatEdged(int x, int y, unsigned color, unsigned edgeColor, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = DrawFormatted(x, y, color, edgeColor, format, args);
    va_end(args);
    return result;
}

int ReadKeyboard(char* keys) {
    return CurrentBackend().ReadKeyboard(keys);
}

void SetZRole(ZRole role) {
    CurrentBackend().SetZRole(role);
}

int Wait(int milliseconds) {
    if (observer != nullptr) {
        observer->OnWait(milliseconds);
    }
    return CurrentBackend().Wait(milliseconds);
}

// Every call is counted, scripted or not. A backend that scripts the value returns it without
// advancing the generator. Otherwise the draw lies in 0..n: n = 5 gives 0 to 5, and n = 0 gives 0
// but still consumes a draw. Doing n + 1 in uint32 keeps n = INT_MAX from overflowing.
int Random(int n) {
    ++randomCalls;
    int value = 0;
    if (CurrentBackend().ScriptedRandom(n, &value)) {
        return value;
    }
    if (n < 0) {
        return 0;  // no range to draw from
    }
    return static_cast<int>(generator() % (static_cast<std::uint32_t>(n) + 1u));
}

// Does not reset RandomCallCount.
void SeedRandom(std::uint32_t seed) {
    generator.seed(seed);
}

// Only the clock count's low 32 bits are kept. Passing the returned value to SeedRandom replays
// the same sequence.
std::uint32_t SeedRandomFromClock() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto seed = static_cast<std::uint32_t>(now);
    SeedRandom(seed);
    return seed;
}

std::uint64_t RandomCallCount() {
    return randomCalls;
}

// A null pointer or path is rejected here, without calling the backend.
int ReadBackBuffer(std::uint32_t* pixels) {
    return pixels == nullptr ? -1 : CurrentBackend().ReadBackBuffer(pixels);
}
int SaveBackBufferPng(const char* path) {
    return path == nullptr ? -1 : CurrentBackend().SaveBackBufferPng(path);
}

}  // namespace kit
