// The window and the monitors' DPI. The programs are aware of each
// monitor's DPI (their manifest says so), so Windows never stretches the
// window's picture: the window sizes itself in the monitor's own pixels, at
// a whole multiple of the picture, and scales it crisply itself.
#pragma once

#include <windows.h>

namespace kit {

// Per-monitor awareness v2 where the manifest was not read (a program
// started through a loader that ignores it, say): looked up at run time,
// as Windows before 10 1703 has no SetProcessDpiAwarenessContext; failing
// that, the system's DPI at least.
void BecomeDpiAware();

// The DPI `window` is drawn at (96 where Windows cannot say).
UINT WindowDpi(HWND window);
// The system's DPI, the primary monitor's when Windows started.
UINT SystemDpi();

// The size of a window of `style` at `dpi` around a client of `width` x
// `height`.
SIZE WindowSizeFor(int width, int height, DWORD style, UINT dpi);

// The largest whole multiple (at least 1) of `width` x `height` whose
// window of `style` at `dpi` fits `area`.
int LargestWholeMultiple(const RECT& area, int width, int height, DWORD style, UINT dpi);

// Where a window of `style` showing a `width` x `height` picture goes when
// Windows moves it to a monitor of another DPI and suggests `suggested`:
// from the suggested top-left, at the largest whole multiple that fits that
// monitor's work area, moved inside the work area as far as it fits; in
// `fullscreen`, over the whole of that monitor.
RECT PlaceAtNewDpi(const RECT& suggested, int width, int height, DWORD style, UINT dpi,
                   bool fullscreen);

}  // namespace kit
