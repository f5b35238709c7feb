#include "kit/win32/window_backend.h"

#include <windows.h>
// (after windows.h, whose types it uses)
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/go_on.h"
#include "kit/kit.h"

namespace kit {
namespace {

constexpr wchar_t kClassName[] = L"doromoka";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr double kPassSeconds = 1.0 / 60.0;

std::wstring Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? static_cast<std::size_t>(length) : 1u, L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    }
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

double Seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class WindowBackend : public OffscreenBackend {
  public:
    WindowBackend(const OffscreenOptions& options, const PlayerSettings& settings,
                  SettingsListener* listener, int scale)
        : OffscreenBackend(options),
          settings_(settings),
          listener_(listener),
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
    void SetZRole(ZRole role) override { zRole_ = role; }
    int Wait(int milliseconds) override;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void Key(LPARAM l, bool down);
    bool Comfort(WPARAM key, LPARAM l, bool alt);
    void ToggleFullscreen();
    void Paint(HDC dc);
    int Scale() const;

    HWND window_ = nullptr;
    std::string title_;
    std::string error_;
    bool closed_ = false;
    bool focused_ = true;
    PlayerSettings settings_;
    SettingsListener* listener_;
    bool fullscreen_ = false;
    RECT windowed_{};  // where the window was before fullscreen
    char down_[256] = {};
    char tapped_[256] = {};
    ZRole zRole_ = ZRole::kGoOn;
    double nextPass_ = 0;
    bool replaying_;  // the keys come from a key script, not the keyboard
    int asked_;       // the scale asked for; 0: the largest that fits
};

// The scale asked for, unless its window would not fit the work area: then,
// as without one, the largest whole multiple of 640 x 480 that fits.
int WindowBackend::Scale() const {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    const int width = (area.right - area.left) - (frame.right - frame.left);
    const int height = (area.bottom - area.top) - (frame.bottom - frame.top);
    const int fits = std::max(1, std::min(width / 640, height / 480));
    return asked_ > 0 && asked_ <= fits ? asked_ : fits;
}

int WindowBackend::Init() {
    if (OffscreenBackend::Init() != 0) {
        return 1;
    }
    if (window_ != nullptr) {
        return 0;
    }
    SetProcessDPIAware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    type.lpszClassName = kClassName;
    RegisterClassW(&type);
    const int scale = Scale();
    RECT size{0, 0, 640 * scale, 480 * scale};
    AdjustWindowRectEx(&size, kStyle, FALSE, 0);
    window_ = CreateWindowExW(0, kClassName, Wide(title_.c_str()).c_str(), kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, size.right - size.left, size.bottom - size.top,
                              nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        error_ = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
        OffscreenBackend::End();
        return 1;
    }
    ShowWindow(window_, SW_SHOW);
    if (settings_.fullscreen) {
        ToggleFullscreen();
    }
    SetTextOutlines(settings_.hudOutline);
    // Sleep to the millisecond, not to the system's default tick of 15.6 ms,
    // which would make a 60 Hz pass wait for two ticks.
    timeBeginPeriod(1);
    nextPass_ = Seconds();
    return 0;
}

void WindowBackend::End() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
        window_ = nullptr;
        timeEndPeriod(1);
        SetTextOutlines(false);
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
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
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
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            Paint(dc);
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
// only, or the largest picture that fits; O (by its place): the HUD's
// outline. A key held down acts once.
bool WindowBackend::Comfort(WPARAM key, LPARAM l, bool alt) {
    constexpr unsigned kOScanCode = 0x18;
    const bool repeated = (static_cast<unsigned long>(l) >> 30) & 1;
    const unsigned scan = (static_cast<unsigned long>(l) >> 16) & 0xFF;
    const bool fullscreen = key == VK_F11 || (alt && key == VK_RETURN);
    const bool pixelPerfect = key == VK_F10;
    const bool outline = !alt && scan == kOScanCode;
    if (!fullscreen && !pixelPerfect && !outline) {
        return false;
    }
    if (repeated) {
        return true;
    }
    if (fullscreen) {
        ToggleFullscreen();
    } else if (pixelPerfect) {
        settings_.pixelPerfect = !settings_.pixelPerfect;
        InvalidateRect(window_, nullptr, TRUE);
    } else {
        settings_.hudOutline = !settings_.hudOutline;
        SetTextOutlines(settings_.hudOutline);
    }
    if (listener_ != nullptr) {
        listener_->SettingsChanged(settings_);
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
void WindowBackend::Paint(HDC dc) {
    if (!IsOpen()) {
        return;
    }
    const PixelBuffer& back = Back();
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
    HDC dc = GetDC(window_);
    Paint(dc);
    ReleaseDC(window_, dc);
    // 60 passes a second; a pass that came late does not make the next ones
    // hurry.
    const double now = Seconds();
    nextPass_ = std::max(nextPass_ + kPassSeconds, now);
    while (Seconds() < nextPass_) {
        const double left = nextPass_ - Seconds();
        Sleep(left > 0.002 ? static_cast<DWORD>((left - 0.001) * 1000) : 0);
    }
    return 0;
}

int WindowBackend::PumpMessages() {
    MSG message;
    // Without the focus the game's time stands still until it comes back.
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!focused_ && !closed_) {
            WaitMessage();
        }
    } while (!focused_ && !closed_);
    if (closed_) {
        return 1;
    }
    nextPass_ = std::max(nextPass_, Seconds());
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
    AddGoOnKeys(keys, zRole_);
    return 0;
}

int WindowBackend::Wait(int milliseconds) {
    if (milliseconds > 0) {
        Sleep(static_cast<DWORD>(milliseconds));
    }
    return 0;
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const OffscreenOptions& options,
                                           const PlayerSettings& settings,
                                           SettingsListener* listener, int scale) {
    return std::make_unique<WindowBackend>(options, settings, listener, scale);
}

}  // namespace kit
