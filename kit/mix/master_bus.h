// The last stage of the mix, on the sum of every voice: a look-ahead peak
// limiter, so that however many coins fall at once nothing reaches the
// speaker beyond its ceiling, then the master volume, which glides to a new
// level over a few milliseconds instead of jumping (no click on mute,
// unmute or a volume step). It runs in the audio callback: fixed buffers,
// nothing allocated, the same output for the same input. Every backend that
// mixes its own voices puts their sum through it (the desktop through
// SDL_mixer's post-mix effect, kit/sdl/master_bus.h; Windows in
// kit/mix/voice_mixer.h).
#pragma once

#include <array>
#include <atomic>

namespace kit {

class MasterBus {
  public:
    // The limiter's ceiling: -1 dBFS.
    static constexpr float kCeiling = 0.891f;
    // How far ahead the limiter looks (and how late the sound comes out):
    // 2.9 ms at 44.1 kHz, long enough for the gain to glide down before a peak.
    static constexpr int kLookAhead = 128;

    // Starts afresh for `rate` frames a second, at `gain`.
    void Reset(int rate, float gain);
    // The master volume to glide to, 0..1; from any thread.
    void SetGain(float gain) { target_.store(gain, std::memory_order_relaxed); }
    float Target() const { return target_.load(std::memory_order_relaxed); }
    // Limits and scales `count` interleaved stereo frames in place.
    void Process(float* samples, int count);

  private:
    float NeededGain(float left, float right) const;

    std::atomic<float> target_{1.0f};
    float gain_ = 1.0f;      // the master volume now
    float gainStep_ = 0.0f;  // its largest change per frame
    double release_ = 0.0;   // share of the way back up per frame
    double held_ = 1.0;      // the gain after the release
    double sum_ = 0.0;       // of the last kLookAhead held gains
    int at_ = 0;             // ring position
    std::array<float, 2 * kLookAhead> delayed_{};
    std::array<double, kLookAhead> heldRing_{};
    // The smallest needed gain of the last kLookAhead frames: a queue of
    // (gain, frame) rising from front to back.
    std::array<double, kLookAhead> minGain_{};
    std::array<long long, kLookAhead> minFrame_{};
    int minFront_ = 0;
    int minCount_ = 0;
    long long frame_ = 0;
};

}  // namespace kit
