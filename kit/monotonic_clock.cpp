/*
 * Reads CLOCK_MONOTONIC as one nanosecond count. Sleeps to an absolute time on the same clock,
 * restarting when a signal interrupts, with the deadline unchanged.
 */
#include "kit/monotonic_clock.h"

#include <cerrno>
#include <ctime>

namespace kit {

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepUntilNs(std::int64_t deadline) {
    timespec at{};
    at.tv_sec = static_cast<time_t>(deadline / 1000000000);
    at.tv_nsec = static_cast<long>(deadline % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

}  // namespace kit
