#include "kit/frame_pacer.h"

namespace kit {
namespace {

constexpr std::int64_t kBehindLimit = 4 * FramePacer::kFrameNs;
// Behind vsync no two presents come closer than this: a guard that keeps
// the game near its speed while the pacer finds out whether vsync holds.
constexpr std::int64_t kVsyncGuardNs = FramePacer::kFrameNs * 3 / 4;
// Presents held to a 60 Hz display take at least this long on average.
constexpr std::int64_t kVsyncHeldNs = FramePacer::kFrameNs * 9 / 10;

}  // namespace

void FramePacer::FollowVsync(bool on) {
    followVsync_ = on;
    started_ = false;
}

void FramePacer::AfterPresent() {
    const std::int64_t now = MonotonicNs();
    if (!started_) {
        started_ = true;
        next_ = now;
        last_ = now;
        checkStart_ = now;
        checkFrames_ = 0;
        return;
    }
    if (followVsync_) {
        WatchVsync(now);
    } else {
        PaceToDeadlines(now);
    }
}

void FramePacer::PaceToDeadlines(std::int64_t now) {
    next_ += kFrameNs;
    if (now - next_ > kBehindLimit) {
        next_ = now;
        return;
    }
    if (next_ > now) {
        SleepUntilNs(next_);
    }
}

void FramePacer::WatchVsync(std::int64_t now) {
    if (now < last_ + kVsyncGuardNs) {
        now = last_ + kVsyncGuardNs;
        SleepUntilNs(now);
    }
    last_ = now;
    if (++checkFrames_ < kVsyncCheckFrames) {
        return;
    }
    if (now - checkStart_ < checkFrames_ * kVsyncHeldNs) {
        // The display does not hold the presents: pace from here on.
        followVsync_ = false;
        next_ = now;
    }
    checkStart_ = now;
    checkFrames_ = 0;
}

}  // namespace kit
