// The sounds as a player hears them, decoded as the game decodes them: the
// effects equally loud, nothing off centre, no effect starting or stopping
// with a click, and every piece of music joining its loop without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/assets/decoded_sound.h"

namespace {

const char* const kEffects[] = {
    "File/Sound/money1.mp3", "File/Sound/money2.mp3", "File/Sound/money3.mp3",
    "File/Sound/money4.mp3", "File/Sound/attack.mp3", "File/Sound/attack2.mp3",
};
const char* const kMusic[] = {
    "File/Sound/BGM/RezededeTitle.mp3",
    "File/Sound/BGM/RezededeTheme.mp3",
    "File/Sound/BGM/RezededeEnding.mp3",
    "File/Sound/BGM/RezededeBAD.mp3",
};

constexpr size_t kRate = 44100;

// Loudness as the generator sets it: the RMS level of the loudest 100 ms,
// in dB of full scale, over both channels.
double LoudestRmsDb(const DecodedSound& s) {
    const size_t window = std::min(s.Frames(), kRate / 10), hop = kRate / 100;
    double loudest = 0;
    for (size_t start = 0; start + window <= s.Frames(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += s.left[i] * s.left[i] + s.right[i] * s.right[i];
        loudest = std::max(loudest, sum / (2.0 * window));
    }
    return 10.0 * std::log10(std::max(loudest, 1e-20));
}

double Mean(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += v;
    return s.empty() ? 0.0 : sum / s.size();
}

// How far one sample is from the next: at the loop's join the last sample
// goes on to the first.
float Step(const std::vector<float>& s, size_t i) {
    return std::fabs(s[(i + 1) % s.size()] - s[i]);
}

// The median step within 10 ms either side of the join, both channels:
// what the music does there anyway.
float NormalStepAtJoin(const DecodedSound& s) {
    const size_t n = s.Frames(), around = kRate / 100;
    std::vector<float> steps;
    for (size_t k = 1; k <= around; ++k)
        for (const std::vector<float>* ch : {&s.left, &s.right}) {
            steps.push_back(Step(*ch, n - 1 - k));  // before the join
            steps.push_back(Step(*ch, k - 1));      // after it
        }
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

TEST(SoundLevels, TheEffectsAreEquallyLoud) {
    double quietest = 0, loudest = -200;
    for (const char* file : kEffects) {
        SCOPED_TRACE(file);
        const DecodedSound s = DecodeAsTheGameDoes(file);
        ASSERT_EQ(s.error, "");
        ASSERT_GT(s.Frames(), kRate / 20);
        const double db = LoudestRmsDb(s);
        std::printf("%-26s loudest 100 ms at %.2f dBFS RMS\n", file, db);
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
    }
    EXPECT_LE(loudest - quietest, 1.5) << "the effects differ in loudness";
    // The generator's target is -14 dBFS: near it, so the effects stand out
    // from the music as they did.
    EXPECT_NEAR(loudest, -14.0, 1.5);
}

TEST(SoundLevels, NoSoundIsOffCentre) {
    std::vector<const char*> all(std::begin(kEffects), std::end(kEffects));
    all.insert(all.end(), std::begin(kMusic), std::end(kMusic));
    for (const char* file : all) {
        SCOPED_TRACE(file);
        const DecodedSound s = DecodeAsTheGameDoes(file);
        ASSERT_EQ(s.error, "");
        EXPECT_LE(std::fabs(Mean(s.left)), 0.005) << "DC offset on the left";
        EXPECT_LE(std::fabs(Mean(s.right)), 0.005) << "DC offset on the right";
    }
}

TEST(SoundLevels, EffectsStartAndEndNearSilence) {
    // A sound that starts or stops far from zero clicks; the decoder's own
    // ripple near a sharp onset stays well under this.
    for (const char* file : kEffects) {
        SCOPED_TRACE(file);
        const DecodedSound s = DecodeAsTheGameDoes(file);
        ASSERT_EQ(s.error, "");
        for (const std::vector<float>* ch : {&s.left, &s.right}) {
            EXPECT_LE(std::fabs(ch->front()), 0.05f);
            EXPECT_LE(std::fabs(ch->back()), 0.05f);
        }
    }
}

TEST(SoundLevels, MusicJoinsItsLoopWithoutAJump) {
    for (const char* file : kMusic) {
        SCOPED_TRACE(file);
        const DecodedSound s = DecodeAsTheGameDoes(file);
        ASSERT_EQ(s.error, "");
        ASSERT_GT(s.Frames(), kRate);
        const size_t last = s.Frames() - 1;
        const float join = std::max(Step(s.left, last), Step(s.right, last));
        const float normal = NormalStepAtJoin(s);
        std::printf("%-34s step at the join %.4f, normal step there %.4f\n", file, join, normal);
        // Three times the median step is still among the music's ordinary
        // steps; a join that jumps is many times it.
        EXPECT_LE(join, 3.0f * normal);
    }
}

}  // namespace
