/*
 * Makes the process DPI aware and sizes and places a window for a monitor's DPI, calling the
 * per-monitor user32 functions when they are there and older calls otherwise. WindowSizeFor turns
 * a client size into a whole window size. LargestWholeMultiple uses the frame alone to find the
 * largest whole scale of width x height that fits an area. PlaceAtNewDpi combines both to place
 * the scaled window in the monitor's work area, or over the whole monitor when fullscreen.
 */
#include "kit/win32/dpi.h"

#include <algorithm>

namespace kit {
namespace {

// Each looked up in user32 at run time: they came with Windows 10 1607
// and 1703.
template <typename Function>
Function User32(const char* name) {
    // A function user32 does not export comes back as nullptr, which every caller checks before
    // calling it.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto setContext = User32<SetContext>("SetProcessDpiAwarenessContext");
    // Fails with ERROR_ACCESS_DENIED once the manifest has set it: nothing
    // to do then.
    if (setContext != nullptr && (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
                                  GetLastError() == ERROR_ACCESS_DENIED)) {
        return;
    }
    // The older, system-wide awareness, when the per-monitor call is missing or fails for another
    // reason.
    SetProcessDPIAware();
}

UINT WindowDpi(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    // Looked up once, on the first call.
    static const auto getDpi = User32<GetDpi>("GetDpiForWindow");
    const UINT dpi = getDpi != nullptr ? getDpi(window) : 0;
    // GetDpiForWindow gives 0 for a window it cannot read; 96 dpi then.
    return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

SIZE WindowSizeFor(int width, int height, DWORD style, UINT dpi) {
    using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = User32<Adjust>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjust == nullptr || !adjust(&frame, style, FALSE, 0, dpi)) {
        // The older call takes no dpi and uses the system's.
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int LargestWholeMultiple(const RECT& area, int width, int height, DWORD style, UINT dpi) {
    // A 0 x 0 client gives just the borders and caption. With a 1920 x 1040 work area, a 16 x 39
    // frame and 640 x 480: 1904 / 640 = 2 and 1001 / 480 = 2, so 2; never below 1.
    const SIZE frame = WindowSizeFor(0, 0, style, dpi);
    const int fitsWidth = (area.right - area.left) - frame.cx;
    const int fitsHeight = (area.bottom - area.top) - frame.cy;
    return std::max(1, std::min(fitsWidth / width, fitsHeight / height));
}

RECT PlaceAtNewDpi(const RECT& suggested, int width, int height, DWORD style, UINT dpi,
                   bool fullscreen) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Without the monitor's details the suggested rectangle stands.
        return suggested;
    }
    if (fullscreen) {
        return monitor.rcMonitor;
    }
    const RECT& area = monitor.rcWork;
    const int scale = LargestWholeMultiple(area, width, height, style, dpi);
    const SIZE size = WindowSizeFor(width * scale, height * scale, style, dpi);
    // Inside the work area: off its right and bottom edges first, then, for
    // a window larger than the area, its top-left in the area.
    const LONG left = std::max(area.left, std::min<LONG>(suggested.left, area.right - size.cx));
    const LONG top = std::max(area.top, std::min<LONG>(suggested.top, area.bottom - size.cy));
    return {left, top, left + size.cx, top + size.cy};
}

}  // namespace kit
