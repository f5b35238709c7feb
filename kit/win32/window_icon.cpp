/*
 * Loads the program's icon resource and puts it on windows: a shared copy at any asked size for
 * the window class, and for one window a big and a small icon sized for its DPI, which a
 * WindowIcons owns and destroys when it is replaced or itself destroyed.
 */
#include "kit/win32/window_icon.h"

#include <utility>

namespace kit {
namespace {

constexpr WORD kProgramIcon = 1;  // kit/win32/resources/program.rc.in

HICON LoadProgramIcon(int size, UINT flags) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon),
                                         IMAGE_ICON, size, size, flags));
}

// The system's icon size `metric` (SM_CXICON, SM_CXSMICON) at `dpi`.
int IconSize(int metric, UINT dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    // Looked up once, on the first call, since the pointer is static; nullptr where user32 lacks
    // the function.
    static const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    // Without it the 96-DPI metric is scaled: 32 at 144 DPI gives MulDiv(32, 144, 96) = 48.
    return forDpi != nullptr ? forDpi(metric, dpi)
                             : MulDiv(GetSystemMetrics(metric), static_cast<int>(dpi), 96);
}

}  // namespace

HICON SharedProgramIcon(int size) {
    // With LR_SHARED the system keeps the icon, so it must never reach DestroyIcon.
    return LoadProgramIcon(size, LR_SHARED);
}

WindowIcons::~WindowIcons() {
    if (big_ != nullptr) {
        DestroyIcon(big_);
    }
    if (small_ != nullptr) {
        DestroyIcon(small_);
    }
}

void WindowIcons::Show(HWND window, UINT dpi) {
    // A temporary owner: on the early return its destructor destroys whichever of the two did
    // load.
    WindowIcons loaded;
    loaded.big_ = LoadProgramIcon(IconSize(SM_CXICON, dpi), 0);
    loaded.small_ = LoadProgramIcon(IconSize(SM_CXSMICON, dpi), 0);
    if (loaded.big_ == nullptr || loaded.small_ == nullptr) {
        return;  // the icons shown until now stay
    }
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loaded.big_));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(loaded.small_));
    // The icons shown until now go with `loaded`.
    std::swap(big_, loaded.big_);
    std::swap(small_, loaded.small_);
}

}  // namespace kit
