// The master bus on signals made here: what it lets through, what it holds
// under its ceiling, and how the master volume moves.
#include "kit/mix/master_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kDelay = kit::MasterBus::kLookAhead - 1;

// A stereo sine of `amplitude`, `frames` long, with a burst of `burst`
// (a louder sine) from `burstFrom` for `burstFrames`.
std::vector<float> Signal(int frames, float amplitude, float burst = 0, int burstFrom = 0,
                          int burstFrames = 0) {
    std::vector<float> samples(2 * frames);
    for (int i = 0; i < frames; ++i) {
        const bool loud = i >= burstFrom && i < burstFrom + burstFrames;
        const double phase = 2 * std::numbers::pi * 440.0 * i / kRate;
        const auto value = static_cast<float>((loud ? burst : amplitude) * std::sin(phase));
        samples[2 * i] = value;
        samples[2 * i + 1] = -value;
    }
    return samples;
}

std::vector<float> Through(std::vector<float> samples, float gain = 1.0f, int block = 1024) {
    kit::MasterBus bus;
    bus.Reset(kRate, gain);
    for (std::size_t at = 0; at < samples.size(); at += 2 * block) {
        const int frames = std::min<int>(block, static_cast<int>((samples.size() - at) / 2));
        bus.Process(samples.data() + at, frames);
    }
    return samples;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(MasterBus, HoldsEveryBurstUnderTheCeiling) {
    struct Case {
        const char* name;
        float amplitude;
        float burst;
        int burstFrames;
    };
    const Case cases[] = {
        {"a click of one frame at +12 dBFS", 0.3f, 4.0f, 1},
        {"a short burst at +6 dBFS", 0.3f, 2.0f, 200},
        {"a long burst at +20 dBFS", 0.1f, 10.0f, 20000},
        {"loud throughout", 3.0f, 3.0f, 0},
    };
    for (const Case& c : cases) {
        const std::vector<float> out =
            Through(Signal(kRate, c.amplitude, c.burst, 10000, c.burstFrames));
        EXPECT_LE(Peak(out), kit::MasterBus::kCeiling * 1.0001f) << c.name;
        // The limiter rounds the loud part off without silencing it.
        EXPECT_GT(Peak(out), 0.5f * kit::MasterBus::kCeiling) << c.name;
    }
}

// A sound dying away from far past full scale asks for a larger gain every
// frame: the window's minimum is then always its oldest frame.
TEST(MasterBus, HoldsALoudDecayUnderTheCeiling) {
    std::vector<float> samples(2 * 20000);
    for (int i = 0; i < 20000; ++i) {
        samples[2 * i] = static_cast<float>(8.0 * std::exp(-i / 2000.0));
        samples[2 * i + 1] = -samples[2 * i];
    }
    EXPECT_LE(Peak(Through(samples)), kit::MasterBus::kCeiling * 1.0001f);
}

TEST(MasterBus, LetsWhatStaysUnderTheCeilingThroughLate) {
    const std::vector<float> in = Signal(8000, 0.8f);
    const std::vector<float> out = Through(in, 1.0f, 333);
    for (int i = kDelay; i < 8000; ++i) {
        ASSERT_EQ(out[2 * i], in[2 * (i - kDelay)]) << i;
        ASSERT_EQ(out[2 * i + 1], in[2 * (i - kDelay) + 1]) << i;
    }
    // The same output whatever the blocks the device asks for.
    EXPECT_EQ(Through(Signal(8000, 2.0f), 1.0f, 333), Through(Signal(8000, 2.0f), 1.0f, 1024));
}

TEST(MasterBus, TheVolumeGlidesToItsLevel) {
    // A steady level of 0.5 (both channels), then the volume set to 0.
    std::vector<float> samples(2 * 4000, 0.5f);
    kit::MasterBus bus;
    bus.Reset(kRate, 1.0f);
    bus.Process(samples.data(), 1000);
    bus.SetGain(0.0f);
    bus.Process(samples.data() + 2000, 3000);
    double largestStep = 0;
    for (int i = kDelay + 1; i < 4000; ++i) {
        largestStep = std::max(
            largestStep, std::fabs(static_cast<double>(samples[2 * i]) - samples[2 * (i - 1)]));
    }
    // 0.5 to 0 over 8 ms (353 frames): no step larger than 0.5 / 353.
    EXPECT_LE(largestStep, 0.5 / 350);
    EXPECT_EQ(samples[2 * (1000 + 400)], 0.0f);  // silent within 9 ms
    EXPECT_EQ(samples.back(), 0.0f);
}

}  // namespace
