// The window's frames paced as the desktop's are: 60 passes a second, one
// picture each. On a display that refreshes 60 times a second the frames
// follow its refresh (the compositor's, DwmFlush after each present) while
// the pacer watches that the waits really hold; anywhere else, and once
// they do not, the pacer sleeps to deadlines of its own.
#pragma once

#include <windows.h>

#include "kit/frame_pacer.h"

namespace kit {

class WindowPacing {
  public:
    // Looks at the refresh of the display the window is on.
    void Start(HWND window);
    // Called right after each present: waits until the next frame may begin.
    void AfterPresent();
    // Counts afresh from the next present (after a pause, say).
    void Reset() { pacer_.Reset(); }
    bool FollowsDisplay() const { return pacer_.FollowsVsync(); }

  private:
    FramePacer pacer_;
};

// The refresh rate of the display `window` is on, in Hz (0 when unknown).
int DisplayRefreshHz(HWND window);

}  // namespace kit
