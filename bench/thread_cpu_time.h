// The benchmarks' CPU clock.
#pragma once

#include <ctime>

// The CPU time this thread has used, in milliseconds: unlike the wall
// clock, it does not count the time other programs held the core.
inline double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}
