// The voice mixer of the backends that feed a device themselves (Windows):
// the desktop's voice rules, its levels, and nothing past the ceiling.
#include "kit/mix/voice_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "kit/mix/resample.h"
#include "kit/mix/voice_rules.h"

namespace {

// Mixer rate in frames per second; a sound of kRate frames lasts one second.
constexpr int kRate = 44100;
// Mixed output trails the voices by kDelay frames, so the checks below index the output relative
// to it.
constexpr int kDelay = kit::MasterBus::kLookAhead - 1;

// Samples are interleaved stereo, two floats per frame, all equal to value: 1000 frames make 2000
// floats.
std::shared_ptr<const kit::DecodedSound> Constant(long frames, float value) {
    auto sound = std::make_shared<kit::DecodedSound>();
    sound->samples.assign(2 * static_cast<std::size_t>(frames), value);
    return sound;
}

// Both channels carry amplitude·sin(2π·hertz·i/rate) for frame i; at 440 Hz and 44100 one period
// is about 100 frames.
std::shared_ptr<const kit::DecodedSound> Sine(long frames, float amplitude, double hertz = 440.0,
                                              int rate = kRate) {
    auto sound = std::make_shared<kit::DecodedSound>();
    for (long i = 0; i < frames; ++i) {
        const auto value =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate));
        sound->samples.push_back(value);
        sound->samples.push_back(value);
    }
    return sound;
}

// Mixes frames in blocks of at most block frames, the last one shorter: 1000 frames at 441 are
// mixed as 441, 441 and 118. The offset is in floats, two per frame.
std::vector<float> Mix(kit::VoiceMixer& mixer, int frames, int block = 441) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        mixer.Mix(out.data() + 2 * at, std::min(block, frames - at));
    }
    return out;
}

// Largest absolute sample from float index from onward, over both channels.
float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

TEST(VoiceMixer, ThreeVoicesInTurnAndAFourthPlayRestartsTheOldest) {
    kit::VoiceMixer mixer(kRate);
    mixer.Add(1, Constant(kRate, 0.1f), 3);
    const std::vector<int> voices = mixer.Voices(1);
    ASSERT_EQ(voices.size(), 3u);
    std::vector<int> used;
    // Plays take the voices in the order Voices returns; the fourth play restarts voices[0] and
    // the playing count stays at three.
    for (int play = 0; play < 4; ++play) {
        mixer.Play(1, false);
        used.push_back(mixer.LastVoice(1));
        EXPECT_EQ(mixer.PlayingVoices(1), std::min(play + 1, 3));
    }
    EXPECT_EQ(used, (std::vector<int>{voices[0], voices[1], voices[2], voices[0]}));
    // Three voices sound together, each at the effects' level.
    const std::vector<float> out = Mix(mixer, 1000);
    // All three voices are summed, each scaled by kEffectVoiceLevel / kFullVoiceLevel.
    EXPECT_FLOAT_EQ(out[2 * 500], 3 * 0.1f * kit::kEffectVoiceLevel / kit::kFullVoiceLevel);
}

TEST(VoiceMixer, TheVoicesAskedForAreClampedToTheDesktopsRange) {
    const struct {
        int asked, given;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {16, 16}, {40, kit::kMaxVoices}};
    for (const auto& c : cases) {
        kit::VoiceMixer mixer(kRate);
        mixer.Add(7, Constant(10, 0.1f), c.asked);
        EXPECT_EQ(static_cast<int>(mixer.Voices(7).size()), c.given) << c.asked;
    }
}

TEST(VoiceMixer, OnceEndsLoopWrapsAndEachHasItsLevel) {
    const struct {
        bool loop;
        int level;
        float afterTheEnd;
    } cases[] = {{false, kit::kEffectVoiceLevel, 0.0f},
                 {true, kit::kMusicVoiceLevel, 0.5f * kit::kMusicVoiceLevel / 128.0f}};
    for (const auto& c : cases) {
        kit::VoiceMixer mixer(kRate);
        mixer.Add(1, Constant(1000, 0.5f), 1);
        mixer.Play(1, c.loop);
        const std::vector<float> out = Mix(mixer, 5000);
        // Out through the bus's look-ahead, late by kDelay frames.
        EXPECT_EQ(out[2 * (kDelay - 1)], 0.0f);
        EXPECT_FLOAT_EQ(out[2 * (kDelay + 10)], 0.5f * c.level / kit::kFullVoiceLevel) << c.loop;
        // Frame kDelay + 4000 lies far past the 1000-frame sound's end, so a single play is silent
        // there while a loop still sounds; index + 1 reads the right channel.
        EXPECT_FLOAT_EQ(out[2 * (kDelay + 4000) + 1], c.afterTheEnd) << c.loop;
        EXPECT_EQ(mixer.PlayingVoices(1), c.loop ? 1 : 0);
    }
}

TEST(VoiceMixer, StopSilencesTheSoundsVoicesAndNoOther) {
    kit::VoiceMixer mixer(kRate);
    auto decoded = Constant(kRate, 0.2f);
    mixer.Add(1, decoded, 3);
    // Both handles hold one shared DecodedSound; removing handle 2 below must not take the samples
    // from handle 1.
    mixer.Add(2, decoded, 3);  // the same file loaded twice shares its samples
    mixer.Play(1, true);
    mixer.Play(1, false);
    mixer.Play(2, false);
    mixer.Stop(1);
    EXPECT_EQ(mixer.PlayingVoices(1), 0);
    EXPECT_EQ(mixer.PlayingVoices(2), 1);
    mixer.Remove(2);
    EXPECT_FALSE(mixer.Has(2));
    // Playing a removed handle is accepted and sounds nothing.
    mixer.Play(2, false);  // gone: nothing plays
    mixer.Play(1, false);  // the shared samples are still there
    EXPECT_EQ(mixer.PlayingVoices(1), 1);
    EXPECT_GT(Peak(Mix(mixer, 2000)), 0.0f);
    // The freed voices go to the next sound.
    const std::vector<int> before = mixer.Voices(1);
    mixer.Remove(1);
    mixer.Add(3, decoded, 3);
    std::vector<int> reused = mixer.Voices(3);
    // Both lists are sorted because only the set of voices is checked, not their order.
    std::sort(reused.begin(), reused.end());
    std::vector<int> sorted = before;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(reused, sorted);
}

TEST(VoiceMixer, PauseHoldsEveryVoiceWhereItIsAndAPlayMeanwhileSounds) {
    kit::VoiceMixer mixer(kRate);
    mixer.Add(1, Constant(3000, 0.5f), 1);
    mixer.Add(2, Constant(3000, 0.5f), 1);
    mixer.Play(1, false);
    Mix(mixer, 1000);
    mixer.PauseAll();
    std::vector<float> out = Mix(mixer, 2000);
    // The first kDelay frames may still carry audio mixed before the pause, so the peak is taken
    // after them.
    EXPECT_EQ(Peak(out, 2 * kDelay), 0.0f);
    EXPECT_EQ(mixer.PlayingVoices(1), 1);
    mixer.Play(2, false);
    out = Mix(mixer, 1000);
    EXPECT_GT(out[2 * 500], 0.0f);
    mixer.ResumeAll();
    // The first sound goes on from where it stood: 2000 frames left.
    mixer.Stop(2);
    // Voice 1 had 3000 frames and 1000 were mixed before the pause, so 2000 remain: after 1999 it
    // still plays, and two more end it.
    Mix(mixer, 1999);
    EXPECT_EQ(mixer.PlayingVoices(1), 1);
    Mix(mixer, 2);
    EXPECT_EQ(mixer.PlayingVoices(1), 0);
}

TEST(VoiceMixer, EveryVoiceAtFullScaleStaysUnderTheCeiling) {
    kit::VoiceMixer mixer(kRate);
    mixer.Add(1, Sine(kRate, 1.0f), kit::kMaxVoices);
    mixer.Add(2, Sine(kRate, 1.0f, 110.0), 1);
    mixer.Play(2, true);
    // Each play starts a new voice 7 frames after the last, so the kMaxVoices full-scale sines and
    // the looping 110 Hz tone overlap out of phase.
    for (int play = 0; play < kit::kMaxVoices; ++play) {
        mixer.Play(1, false);
        Mix(mixer, 7);
    }
    const std::vector<float> out = Mix(mixer, kRate / 2);
    // The peak must come close to the ceiling, above 80 % of it, yet never pass it by more than
    // 0.01 %.
    EXPECT_GT(Peak(out), 0.8f * kit::MasterBus::kCeiling);
    EXPECT_LE(Peak(out), kit::MasterBus::kCeiling * 1.0001f);
}

TEST(VoiceMixer, TheMasterGainGlidesToSilence) {
    kit::VoiceMixer mixer(kRate);
    mixer.Add(1, Constant(kRate, 0.5f), 1);
    mixer.Play(1, true);
    Mix(mixer, 1000);
    mixer.SetMasterGain(0.0f);
    const std::vector<float> out = Mix(mixer, 1000);
    // Right after the gain change the first frame still sounds; by frame 999 it is silent, and no
    // two neighbouring left samples differ by 0.01 or more.
    EXPECT_GT(out[0], 0.0f);  // not at once
    EXPECT_EQ(out[2 * 999], 0.0f);
    float step = 0;
    for (int i = 1; i < 1000; ++i) {
        step = std::max(step, std::fabs(out[2 * i] - out[2 * (i - 1)]));
    }
    EXPECT_LT(step, 0.01f);
}

// The device's thread mixes while the game's adds, plays, stops and
// removes sounds: no voice reads samples that are gone (AddressSanitizer
// would say), and nothing passes the ceiling.
TEST(VoiceMixer, MixesOnItsOwnThreadWhileTheGameChangesTheSounds) {
    kit::VoiceMixer mixer(kRate);
    std::atomic<bool> done{false};
    std::atomic<float> peak{0.0f};
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        while (!done.load()) {
            mixer.Mix(block.data(), 256);
            // Only this thread writes peak, so the load, max and store cannot lose an update.
            peak.store(std::max(peak.load(), Peak(block)));
        }
    });
    // Handles cycle 0 to 4 with sounds of 50 to 349 frames and 1 to 4 voices. Every third round
    // loops, and Stop, PauseAll, ResumeAll and Remove hit other handles on their own periods while
    // the device thread mixes.
    for (int round = 0; round < 2000; ++round) {
        const int handle = round % 5;
        mixer.Add(handle, Constant(50 + round % 300, 0.9f), 1 + round % 4);
        mixer.Play(handle, round % 3 == 0);
        if (round % 7 == 0) {
            mixer.Stop((round + 2) % 5);
        }
        if (round % 11 == 0) {
            mixer.PauseAll();
        } else if (round % 11 == 5) {
            mixer.ResumeAll();
        }
        if (round % 13 == 0) {
            mixer.Remove((round + 1) % 5);
        }
    }
    // All sounds are removed while the device thread is still mixing, and only then is it stopped
    // and joined.
    mixer.RemoveAll();
    done.store(true);
    device.join();
    EXPECT_LE(peak.load(), kit::MasterBus::kCeiling * 1.0001f);
}

TEST(Resample, KeepsAToneAsLongAndAsLoudAndFiltersWhatTheLowerRateCannotCarry) {
    const struct { int from, to; } cases[] = {{22050, 44100}, {48000, 44100}, {32000, 48000}};
    for (const auto& c : cases) {
        const auto tone = Sine(c.from, 0.5f, 1000.0, c.from);
        const kit::DecodedSound out = kit::Resample(*tone, c.from, c.to);
        // One second of tone must come out exactly one second long at the new rate.
        EXPECT_EQ(out.Frames(), c.to) << c.from << " to " << c.to;
        // Away from the ends, the tone's peak is kept within 1 %.
        const std::vector<float> middle(out.samples.begin() + c.to / 2,
                                        out.samples.begin() + c.to * 3 / 2);
        // A tolerance of 0.005 is 1 % of the 0.5 amplitude.
        EXPECT_NEAR(Peak(middle), 0.5f, 0.005f) << c.from << " to " << c.to;
    }
    // Going down, what the lower rate cannot carry is filtered out rather
    // than folded back as a false tone.
    const auto high = Sine(48000, 0.5f, 16000.0, 48000);
    const kit::DecodedSound down = kit::Resample(*high, 48000, 22050);
    const std::vector<float> middle(down.samples.begin() + 22050 / 2,
                                    down.samples.begin() + 22050 * 3 / 2);
    EXPECT_LT(Peak(middle), 0.005f);
}

}  // namespace
