// The program's icon (its resource 1, made from the desktop icon at build
// time) on its window: the window class's at the system's sizes, and the
// window's own at the sizes of the DPI it is drawn at.
#pragma once

#include <windows.h>

namespace kit {

// The icon at `size` x `size` pixels, shared (never destroyed), or nullptr.
HICON SharedProgramIcon(int size);

class WindowIcons {
  public:
    WindowIcons() = default;
    ~WindowIcons();
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;

    // Gives `window` the big and the small icon drawn for `dpi`.
    void Show(HWND window, UINT dpi);

  private:
    HICON big_ = nullptr;
    HICON small_ = nullptr;
};

}  // namespace kit
