/*
 * Paces frames to deadlines kFrameNs apart on the monotonic clock, sleeping to each absolute
 * deadline so that a late wake-up does not push the later deadlines back.
 */
#include "kit/sdl/frame_pacer.h"

#include <cerrno>
#include <ctime>

namespace kit {
namespace {

// About 66.7 ms; further behind than this, Pace restarts its deadlines at now instead of skipping
// sleeps to catch up.
constexpr std::int64_t kBehindLimit = 4 * FramePacer::kFrameNs;

}  // namespace

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepUntilNs(std::int64_t deadline) {
    timespec at{};
    at.tv_sec = static_cast<time_t>(deadline / 1000000000);
    at.tv_nsec = static_cast<long>(deadline % 1000000000);
    // clock_nanosleep returns the error number itself; after a signal it sleeps again to the same
    // absolute time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void FramePacer::Pace() {
    const std::int64_t now = MonotonicNs();
    if (!started_) {
        started_ = true;
        next_ = now;
        return;
    }
    next_ += kFrameNs;
    if (now - next_ > kBehindLimit) {
        next_ = now;
        return;
    }
    if (next_ > now) {
        SleepUntilNs(next_);
    }
}

}  // namespace kit
