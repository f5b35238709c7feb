#include "kit/mix/master_bus.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// The master volume glides from 0 to full in this long.
constexpr double kGlideSeconds = 0.008;
// After a peak the limiter's gain returns with this time constant.
constexpr double kReleaseSeconds = 0.120;

}  // namespace

void MasterBus::Reset(int rate, float gain) {
    SetGain(gain);
    gain_ = gain;
    gainStep_ = static_cast<float>(1.0 / (kGlideSeconds * rate));
    release_ = 1.0 - std::exp(-1.0 / (kReleaseSeconds * rate));
    held_ = 1.0;
    sum_ = kLookAhead;
    at_ = 0;
    delayed_.fill(0.0f);
    heldRing_.fill(1.0);
    minFront_ = 0;
    minCount_ = 0;
    frame_ = 0;
}

float MasterBus::NeededGain(float left, float right) const {
    const float peak = std::max(std::fabs(left), std::fabs(right));
    return peak > kCeiling ? kCeiling / peak : 1.0f;
}

void MasterBus::Process(float* samples, int count) {
    const float target = target_.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        float* frame = samples + 2 * i;
        // The needed gain joins the queue of minima: the front leaves once
        // it is older than the look-ahead, and larger ones behind the new
        // gain can never be the minimum again.
        const double needed = NeededGain(frame[0], frame[1]);
        if (minCount_ > 0 && minFrame_[minFront_] <= frame_ - kLookAhead) {
            minFront_ = (minFront_ + 1) % kLookAhead;
            --minCount_;
        }
        while (minCount_ > 0 && minGain_[(minFront_ + minCount_ - 1) % kLookAhead] >= needed) {
            --minCount_;
        }
        const int back = (minFront_ + minCount_) % kLookAhead;
        minGain_[back] = needed;
        minFrame_[back] = frame_;
        ++minCount_;
        const double lowest = minGain_[minFront_];
        // Down at once, back up slowly...
        held_ = lowest < held_ ? lowest : held_ + (lowest - held_) * release_;
        // ...and smoothed over the look-ahead: every held gain in the window
        // is at most the gain the delayed frame needs, so their mean is too.
        sum_ += held_ - heldRing_[at_];
        heldRing_[at_] = held_;
        const double limit = std::min(1.0, sum_ / kLookAhead);

        // The frame going in comes out kLookAhead - 1 frames later.
        delayed_[2 * at_] = frame[0];
        delayed_[2 * at_ + 1] = frame[1];
        at_ = (at_ + 1) % kLookAhead;
        const float outLeft = delayed_[2 * at_];
        const float outRight = delayed_[2 * at_ + 1];

        gain_ += std::clamp(target - gain_, -gainStep_, gainStep_);
        const auto scale = static_cast<float>(limit) * gain_;
        frame[0] = outLeft * scale;
        frame[1] = outRight * scale;
        ++frame_;
    }
}

}  // namespace kit
