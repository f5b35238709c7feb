// Paces the frames to 60 per second. Called right after each present, it
// waits until the next frame may begin.
//
// On its own it sleeps to absolute deadlines one frame apart, so that time
// spent drawing is not added to the frame time. Behind vsync the present
// itself has waited for the display, and the pacer only watches that it
// really did: a driver may ignore vsync, or stop honouring it while the
// window is hidden, and the game would then run as fast as it can.
#pragma once

#include <cstdint>

#include "kit/monotonic_clock.h"

namespace kit {

class FramePacer {
  public:
    static constexpr std::int64_t kFrameNs = 16666667;
    // Frames counted between two looks at whether vsync holds.
    static constexpr int kVsyncCheckFrames = 30;

    // Waits for the next frame's time. Far behind (a long wait, a stall), it
    // starts counting afresh from now rather than hurrying.
    void AfterPresent();
    // Lets the display's 60 Hz vsync pace the frames. When the presents come
    // faster than that, the pacer goes back to pacing by itself for good.
    void FollowVsync(bool on);
    bool FollowsVsync() const { return followVsync_; }
    // Counts afresh from the next present (after a pause, say).
    void Reset() { started_ = false; }

  private:
    void PaceToDeadlines(std::int64_t now);
    void WatchVsync(std::int64_t now);

    bool started_ = false;
    bool followVsync_ = false;
    std::int64_t next_ = 0;        // the next frame's deadline
    std::int64_t last_ = 0;        // behind vsync: the last present
    std::int64_t checkStart_ = 0;  // behind vsync: when counting began
    int checkFrames_ = 0;
};

}  // namespace kit
