#include <windows.h>
// (after windows.h, whose types it uses)
#include <mmsystem.h>

#include "kit/monotonic_clock.h"

namespace kit {
namespace {

// Not in every SDK's headers yet (Windows 10 1803 and later).
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// Sleeps a thread for a time: on a high-resolution waitable timer, which
// wakes within a fraction of a millisecond; where Windows has none (before
// Windows 10 1803), Sleep with the system's tick made 1 ms rather than
// its default 15.6 ms, which would make a 60 Hz frame wait for two ticks.
class Sleeper {
  public:
    Sleeper()
        : timer_(CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS)) {
        if (timer_ == nullptr) {
            timeBeginPeriod(1);
        }
    }
    ~Sleeper() {
        if (timer_ != nullptr) {
            CloseHandle(timer_);
        } else {
            timeEndPeriod(1);
        }
    }
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;

    void For(std::int64_t ns) {
        if (timer_ != nullptr) {
            LARGE_INTEGER due;
            due.QuadPart = -(ns / 100);  // relative, in 100 ns steps
            if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
                WaitForSingleObject(timer_, INFINITE);
                return;
            }
        }
        // Sleep(n) may wake up to a tick late: the last millisecond or two
        // only yields.
        const std::int64_t ms = ns / 1000000;
        Sleep(ms > 2 ? static_cast<DWORD>(ms - 1) : 0);
    }

  private:
    HANDLE timer_;
};

std::int64_t CounterFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

}  // namespace

std::int64_t MonotonicNs() {
    static const std::int64_t frequency = CounterFrequency();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart: counts times 10^9 would overflow
    // after some 15 minutes of uptime at 10 MHz.
    const std::int64_t count = now.QuadPart;
    return count / frequency * 1000000000 + count % frequency * 1000000000 / frequency;
}

void SleepUntilNs(std::int64_t deadline) {
    thread_local Sleeper sleeper;
    for (std::int64_t now = MonotonicNs(); now < deadline; now = MonotonicNs()) {
        sleeper.For(deadline - now);
    }
}

}  // namespace kit
