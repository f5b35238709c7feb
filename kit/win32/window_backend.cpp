#include "kit/win32/window_backend.h"

#include <windows.h>
// windows.h names the system's PlaySound function by a macro, which would
// rename the backend's.
#undef PlaySound

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/go_on.h"
#include "kit/kit.h"
#include "kit/stb/picture_files.h"
#include "kit/win32/dpi.h"
#include "kit/win32/frame_pacing.h"
#include "kit/win32/window_icon.h"
#include "kit/win32/window_sounds.h"

namespace kit {
namespace {

constexpr wchar_t kClassName[] = L"doromoka";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

std::wstring Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? static_cast<std::size_t>(length) : 1u, L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    }
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

class WindowBackend : public OffscreenBackend {
  public:
    WindowBackend(const OffscreenOptions& options, const PlayerSettings& settings,
                  WindowComforts* comforts, int scale)
        : OffscreenBackend(options),
          settings_(settings),
          comforts_(comforts),
          replaying_(options.keys != nullptr),
          asked_(scale) {}
    ~WindowBackend() override { End(); }

    void SetWindowTitle(const char* text) override { title_ = text != nullptr ? text : ""; }
    int Init() override;
    void End() override;
    const char* LastError() override { return error_.c_str(); }
    int PresentFrame() override;
    int PumpMessages() override;
    int ReadKeyboard(char* keys) override;
    void SetZRole(ZRole role) override;
    int Wait(int milliseconds) override;
    // The offscreen backend checks and names the sound files; the window
    // plays them.
    int LoadSound(const char* path, int voices) override;
    int PlaySound(int handle, int type, int fromStart) override;
    int StopSound(int handle) override;
    int DeleteSound(int handle) override;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void Key(LPARAM l, bool down);
    bool Comfort(WPARAM key, LPARAM l, bool alt);
    void ToggleFullscreen();
    void Paint(HDC dc, const PixelBuffer& picture);
    void Show(const PixelBuffer& picture);
    void PollMessages();
    int Scale() const;

    HWND window_ = nullptr;
    std::string title_;
    std::string error_;
    bool closed_ = false;
    bool focused_ = true;
    PlayerSettings settings_;
    WindowComforts* comforts_;
    const PixelBuffer* shown_ = nullptr;  // what the window shows
    bool fullscreen_ = false;
    RECT windowed_{};  // where the window was before fullscreen
    char down_[256] = {};
    char tapped_[256] = {};
    ZRole zRole_ = ZRole::kGoOn;
    WindowPacing pacing_;
    WindowIcons icons_;
    WindowSounds sounds_;
    bool replaying_;  // the keys come from a key script, not the keyboard
    int asked_;       // the scale asked for; 0: the largest that fits
};

// The scale asked for, unless its window would not fit the work area: then,
// as without one, the largest whole multiple of 640 x 480 that fits.
int WindowBackend::Scale() const {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int fits = LargestWholeMultiple(area, 640, 480, kStyle, SystemDpi());
    return asked_ > 0 && asked_ <= fits ? asked_ : fits;
}

int WindowBackend::Init() {
    if (OffscreenBackend::Init() != 0) {
        return 1;
    }
    if (window_ != nullptr) {
        return 0;
    }
    BecomeDpiAware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    type.lpszClassName = kClassName;
    type.hIcon = SharedProgramIcon(GetSystemMetrics(SM_CXICON));
    type.hIconSm = SharedProgramIcon(GetSystemMetrics(SM_CXSMICON));
    RegisterClassExW(&type);
    const int scale = Scale();
    const SIZE size = WindowSizeFor(640 * scale, 480 * scale, kStyle, SystemDpi());
    window_ = CreateWindowExW(0, kClassName, Wide(title_.c_str()).c_str(), kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        error_ = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
        OffscreenBackend::End();
        return 1;
    }
    icons_.Show(window_, WindowDpi(window_));
    ShowWindow(window_, SW_SHOW);
    if (settings_.fullscreen) {
        ToggleFullscreen();
    }
    pacing_.Start(window_);
    sounds_.OpenOrSaySilent();
    shown_ = &Back();
    if (comforts_ != nullptr) {
        comforts_->Start(Back().width, Back().height, &sounds_);
    }
    return 0;
}

void WindowBackend::End() {
    sounds_.Close();
    if (window_ != nullptr) {
        shown_ = &Back();  // the comforts' pictures go with them
        if (comforts_ != nullptr) {
            comforts_->Stop();
        }
        DestroyWindow(window_);
        window_ = nullptr;
    }
    OffscreenBackend::End();
}

LRESULT CALLBACK WindowBackend::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WindowBackend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) {
        return DefWindowProcW(window, message, w, l);
    }
    return self->Handle(message, w, l);
}

LRESULT WindowBackend::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CLOSE:
            closed_ = true;
            return 0;
        case WM_SETFOCUS:
            focused_ = true;
            return 0;
        case WM_KILLFOCUS:
            // Keys held when the focus went are let go.
            focused_ = false;
            std::memset(down_, 0, sizeof down_);
            if (comforts_ != nullptr) {
                comforts_->FocusLost();
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            if (down && comforts_ != nullptr) {
                comforts_->KeyDown(static_cast<unsigned>(w),
                                   (static_cast<unsigned long>(l) >> 30) & 1);
            }
            if (down && Comfort(w, l, message == WM_SYSKEYDOWN)) {
                return 0;
            }
            Key(l, down);
            // Alt+F4 closes as usual; no other key (F10, Alt) opens the
            // window's menu, which would hold the game.
            if (message == WM_SYSKEYDOWN && w == VK_F4) {
                return DefWindowProcW(window_, message, w, l);
            }
            return 0;
        }
        case WM_DPICHANGED: {
            // Onto a monitor of another DPI: at the largest whole multiple
            // that fits there, or filling it in fullscreen.
            const RECT place = PlaceAtNewDpi(*reinterpret_cast<const RECT*>(l), 640, 480, kStyle,
                                             HIWORD(w), fullscreen_);
            SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
            icons_.Show(window_, HIWORD(w));
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        }
        case WM_GETMINMAXINFO: {
            // Never smaller than the picture, where its texts still read.
            const SIZE smallest = WindowSizeFor(640, 480, kStyle, WindowDpi(window_));
            reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {smallest.cx, smallest.cy};
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            Paint(dc, *shown_);
            EndPaint(window_, &paint);
            return 0;
        }
        default:
            return DefWindowProcW(window_, message, w, l);
    }
}

// The game reads keys by DirectInput scan code: the key's place, whatever
// the layout, the extended keys (arrows, keypad Enter) with the high bit.
void WindowBackend::Key(LPARAM l, bool down) {
    const unsigned scan = (static_cast<unsigned>(l) >> 16) & 0x7F;
    const bool extended = (static_cast<unsigned>(l) >> 24) & 1;
    const unsigned code = scan | (extended ? 0x80u : 0u);
    down_[code] = down ? 1 : 0;
    if (down) {
        tapped_[code] = 1;
    }
}

// F11 and Alt+Enter: borderless fullscreen on or off; F10: whole multiples
// only, or the largest picture that fits. A key held down acts once.
bool WindowBackend::Comfort(WPARAM key, LPARAM l, bool alt) {
    const bool repeated = (static_cast<unsigned long>(l) >> 30) & 1;
    const bool fullscreen = key == VK_F11 || (alt && key == VK_RETURN);
    const bool pixelPerfect = key == VK_F10;
    if (!fullscreen && !pixelPerfect) {
        return false;
    }
    if (repeated) {
        return true;
    }
    if (fullscreen) {
        ToggleFullscreen();
    } else {
        settings_.pixelPerfect = !settings_.pixelPerfect;
        InvalidateRect(window_, nullptr, TRUE);
    }
    if (comforts_ != nullptr) {
        comforts_->DisplayChanged(settings_.fullscreen, settings_.pixelPerfect);
    }
    return true;
}

void WindowBackend::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    settings_.fullscreen = fullscreen_;
    if (fullscreen_) {
        GetWindowRect(window_, &windowed_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& screen = monitor.rcMonitor;
        SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window_, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window_, GWL_STYLE, kStyle | WS_VISIBLE);
        SetWindowPos(window_, nullptr, windowed_.left, windowed_.top,
                     windowed_.right - windowed_.left, windowed_.bottom - windowed_.top,
                     SWP_FRAMECHANGED | SWP_NOZORDER);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

// The picture at the largest size that fits the window with its shape kept
// (a whole multiple with F10), centred, with black around it.
void WindowBackend::Paint(HDC dc, const PixelBuffer& back) {
    if (!IsOpen() || back.width <= 0 || back.height <= 0) {
        return;
    }
    RECT client{};
    GetClientRect(window_, &client);
    const int width = client.right, height = client.bottom;
    int shownWidth = width, shownHeight = width * back.height / back.width;
    if (shownHeight > height) {
        shownHeight = height;
        shownWidth = height * back.width / back.height;
    }
    if (settings_.pixelPerfect) {
        const int whole = std::max(1, std::min(width / back.width, height / back.height));
        shownWidth = back.width * whole;
        shownHeight = back.height * whole;
    }
    const int left = (width - shownWidth) / 2, top = (height - shownHeight) / 2;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT bars[] = {{0, 0, width, top},
                         {0, top + shownHeight, width, height},
                         {0, top, left, top + shownHeight},
                         {left + shownWidth, top, width, top + shownHeight}};
    for (const RECT& bar : bars) {
        if (bar.right > bar.left && bar.bottom > bar.top) {
            FillRect(dc, &bar, black);
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = back.width;
    info.bmiHeader.biHeight = -back.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0xAARRGGBB words are B, G, R, A bytes
    info.bmiHeader.biCompression = BI_RGB;
    // Each pixel a block of whole pixels: no smoothing.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, left, top, shownWidth, shownHeight, 0, 0, back.width, back.height,
                  back.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

int WindowBackend::PresentFrame() {
    if (window_ == nullptr || closed_) {
        return 1;
    }
    Show(comforts_ != nullptr ? comforts_->Shown(Back()) : Back());
    pacing_.AfterPresent();
    return 0;
}

void WindowBackend::Show(const PixelBuffer& picture) {
    shown_ = &picture;
    HDC dc = GetDC(window_);
    Paint(dc, picture);
    ReleaseDC(window_, dc);
}

void WindowBackend::PollMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (comforts_ != nullptr && comforts_->QuitWanted()) {
        closed_ = true;
    }
}

int WindowBackend::PumpMessages() {
    // Without the comforts, the game's time stands still without the focus
    // until it comes back; with them, the pause screen holds it.
    PollMessages();
    bool held = false;
    while (comforts_ == nullptr && !focused_ && !closed_) {
        WaitMessage();
        PollMessages();
        held = true;
    }
    if (comforts_ != nullptr && !closed_) {
        comforts_->PollPads();
        held = comforts_->Hold(
            Back(), [this](const PixelBuffer& picture) { Show(picture); },
            [this] {
                PollMessages();
                return !closed_;
            });
        if (held) {
            std::memset(tapped_, 0, sizeof tapped_);  // keys around a pause follow its own rule
        }
    }
    if (closed_) {
        return 1;
    }
    if (held) {
        pacing_.Reset();  // the next frame counts from now, not from before the hold
    }
    return 0;
}

int WindowBackend::ReadKeyboard(char* keys) {
    if (keys == nullptr) {
        return -1;
    }
    if (replaying_) {
        return OffscreenBackend::ReadKeyboard(keys);  // the script's keys, as the runner reads them
    }
    for (int k = 0; k < 256; ++k) {
        keys[k] = static_cast<char>(down_[k] | tapped_[k]);
    }
    std::memset(tapped_, 0, sizeof tapped_);
    if (comforts_ != nullptr) {
        comforts_->MergeKeys(keys);
    } else {
        AddGoOnKeys(keys, zRole_);
    }
    return 0;
}

void WindowBackend::SetZRole(ZRole role) {
    zRole_ = role;
    if (comforts_ != nullptr) {
        comforts_->SetZRole(role);
    }
}

// Keeps the window answering while the game waits (a banner's pause): its
// messages are handled every few milliseconds, the keys pressed meanwhile
// counted, and a close seen here reported by the next PumpMessages.
int WindowBackend::Wait(int milliseconds) {
    constexpr std::int64_t kPollNs = 4000000;
    if (window_ == nullptr || milliseconds <= 0) {
        return 0;
    }
    const std::int64_t end = MonotonicNs() + static_cast<std::int64_t>(milliseconds) * 1000000;
    for (std::int64_t now = MonotonicNs(); now < end && !closed_; now = MonotonicNs()) {
        PollMessages();
        SleepUntilNs(std::min(end, now + kPollNs));
    }
    PollMessages();
    return 0;
}

int WindowBackend::LoadSound(const char* path, int voices) {
    const int handle = OffscreenBackend::LoadSound(path, voices);
    std::string error;
    if (handle != -1 && sounds_.IsOpen() && !sounds_.Load(handle, path, voices, &error)) {
        OffscreenBackend::DeleteSound(handle);
        ReportLoadFailure(path, error);
        return -1;
    }
    return handle;
}

// Every play starts from the beginning; type 3 loops, anything else plays
// once (as on the desktop).
int WindowBackend::PlaySound(int handle, int type, int fromStart) {
    const int result = OffscreenBackend::PlaySound(handle, type, fromStart);
    if (result == 0) {
        sounds_.Play(handle, type == kPlayLoop);
    }
    return result;
}

int WindowBackend::StopSound(int handle) {
    const int result = OffscreenBackend::StopSound(handle);
    if (result == 0) {
        sounds_.Stop(handle);
    }
    return result;
}

int WindowBackend::DeleteSound(int handle) {
    const int result = OffscreenBackend::DeleteSound(handle);
    if (result == 0) {
        sounds_.Delete(handle);
    }
    return result;
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const OffscreenOptions& options,
                                           const PlayerSettings& settings, WindowComforts* comforts,
                                           int scale) {
    return std::make_unique<WindowBackend>(options, settings, comforts, scale);
}

}  // namespace kit
