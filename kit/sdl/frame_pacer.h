// Paces presents to 60 per second by sleeping to absolute deadlines, so
// that time spent drawing is not added to the frame time.
#pragma once

#include <cstdint>

namespace kit {

class FramePacer {
  public:
    static constexpr std::int64_t kFrameNs = 16666667;

    // Sleeps until the next frame's deadline. Far behind (a long wait, a
    // stall), it starts counting afresh from now rather than hurrying.
    void Pace();
    void Reset() { started_ = false; }

  private:
    std::int64_t next_ = 0;
    bool started_ = false;
};

// Monotonic clock in nanoseconds, and an absolute sleep to such a time.
std::int64_t MonotonicNs();
void SleepUntilNs(std::int64_t deadline);

}  // namespace kit
