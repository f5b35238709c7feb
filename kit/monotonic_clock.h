// A monotonic clock in nanoseconds, and an absolute sleep to such a time:
// what the frame pacer and the waits of the backends count with, each
// system's way.
#pragma once

#include <cstdint>

namespace kit {

std::int64_t MonotonicNs();
// Returns at `deadline` or soon after; at once when it has passed.
void SleepUntilNs(std::int64_t deadline);

}  // namespace kit
