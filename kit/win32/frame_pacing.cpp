#include "kit/win32/frame_pacing.h"

#include <dwmapi.h>

namespace kit {
namespace {

// 59.94 Hz reports as 59 or 60. Held to any other rate the game would run
// at that rate instead of its own.
bool RefreshesAt60Hz(int hz) {
    return hz == 59 || hz == 60;
}

bool Composited() {
    BOOL on = FALSE;
    return SUCCEEDED(DwmIsCompositionEnabled(&on)) && on;
}

}  // namespace

int DisplayRefreshHz(HWND window) {
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return 0;
    }
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
        return 0;
    }
    // 0 and 1 stand for the hardware's default rate.
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}

void WindowPacing::Start(HWND window) {
    pacer_.FollowVsync(RefreshesAt60Hz(DisplayRefreshHz(window)) && Composited());
}

void WindowPacing::AfterPresent() {
    if (pacer_.FollowsVsync() && FAILED(DwmFlush())) {
        pacer_.FollowVsync(false);  // composition went off: pace by deadlines
    }
    pacer_.AfterPresent();
}

}  // namespace kit
