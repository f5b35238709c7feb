#include "sound_effects.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace assetgen {

namespace {

constexpr float kTwoPi = 6.28318531f;

size_t Secs(float s) {
    return static_cast<size_t>(s * kRate);
}

// Every effect is brought to one loudness: the RMS level of its loudest
// 100 ms, in dB of full scale. Peaks are kept below the ceiling, and the
// encoder gets its headroom.
constexpr float kEffectLoudnessDb = -14.0f;
constexpr float kEffectCeiling = 0.89f;  // -1 dBFS

float LoudestRmsDb(const std::vector<float>& s) {
    const size_t window = std::min<size_t>(s.size(), Secs(0.1f)), hop = Secs(0.01f);
    double loudest = 0;
    for (size_t start = 0; start + window <= s.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        loudest = std::max(loudest, sum / std::max<size_t>(window, 1));
    }
    return loudest > 0 ? static_cast<float>(10.0 * std::log10(loudest)) : -200.0f;
}

// Takes out the DC offset: a one-pole high-pass at 20 Hz, then what is left
// of the mean.
void RemoveDc(std::vector<float>& s) {
    const double pole = std::exp(-kTwoPi * 20.0 / kRate);
    double previousIn = 0, out = 0, sum = 0;
    for (float& v : s) {
        out = v - previousIn + pole * out;
        previousIn = v;
        v = static_cast<float>(out);
        sum += v;
    }
    const float mean = s.empty() ? 0.0f : static_cast<float>(sum / s.size());
    for (float& v : s)
        v -= mean;
}

// Short fades at both ends, so that a sound neither starts nor stops with a
// jump (a click).
void FadeEnds(std::vector<float>& s) {
    const size_t in = std::min<size_t>(s.size(), Secs(0.002f));
    const size_t out = std::min<size_t>(s.size(), Secs(0.005f));
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Limits peaks above 70 % of the ceiling softly, as the music's master does.
void SoftLimit(std::vector<float>& s) {
    const float knee = kEffectCeiling * 0.7f, room = kEffectCeiling - knee;
    for (float& v : s)
        if (std::fabs(v) > knee)
            v = std::copysign(knee + room * std::tanh((std::fabs(v) - knee) / room), v);
}

std::vector<float> Finish(const LoopBuffer& buf) {
    std::vector<float> out = buf.left;
    RemoveDc(out);
    FadeEnds(out);
    const std::vector<float> clean = out;
    // The limiter takes a little loudness off the peakiest sounds; a few more
    // tries make up for it.
    float gainDb = kEffectLoudnessDb - LoudestRmsDb(clean);
    for (int attempt = 0; attempt < 4; ++attempt) {
        out = clean;
        const float gain = std::pow(10.0f, gainDb / 20.0f);
        for (float& v : out)
            v *= gain;
        SoftLimit(out);
        const float miss = kEffectLoudnessDb - LoudestRmsDb(out);
        if (std::fabs(miss) < 0.05f)
            break;
        gainDb += miss;
    }
    return out;
}

Instrument Blip(Wave w, float duty, float decay, float sustain) {
    Instrument in;
    in.wave = w;
    in.duty = duty;
    in.attack = 0.002f;
    in.decay = decay;
    in.sustain = sustain;
    in.release = 0.06f;
    in.gain = 0.5f;
    return in;
}

}  // namespace

std::vector<float> CoinSound(int variant) {
    LoopBuffer buf(Secs(0.45f), false);
    switch (variant) {
        case 0: {  // the classic two-note chime
            const Instrument in = Blip(Wave::Square, 0.25f, 0.3f, 0.0f);
            PlayNote(buf, 0, Secs(0.06f), 83, in, 0.8f, 0);
            PlayNote(buf, Secs(0.06f), Secs(0.3f), 88, in, 1.0f, 0);
            break;
        }
        case 1: {  // a quick rising arpeggio
            const Instrument in = Blip(Wave::Square, 0.5f, 0.12f, 0.1f);
            const int notes[4] = {84, 88, 91, 96};
            for (int k = 0; k < 4; ++k)
                PlayNote(buf, Secs(0.035f * k), Secs(k == 3 ? 0.2f : 0.035f),
                         static_cast<float>(notes[k]), in, 0.8f, 0);
            break;
        }
        case 2: {  // a bell-like ching with bright partials
            for (int k = 0; k < 3; ++k) {
                const float ratio[3] = {1.0f, 2.76f, 5.4f}, amp[3] = {0.6f, 0.3f, 0.15f};
                for (size_t i = 0; i < buf.Frames(); ++i) {
                    const float t = static_cast<float>(i) / kRate;
                    const float v = std::sin(kTwoPi * 1568.0f * ratio[k] * t) * amp[k] *
                                    std::exp(-t * (7.0f + 6.0f * k));
                    buf.Add(i, v, v);
                }
            }
            Instrument tick = Blip(Wave::Triangle, 0.5f, 0.05f, 0.0f);
            PlayNote(buf, 0, Secs(0.03f), 100, tick, 0.6f, 0);
            break;
        }
        default: {  // a sweep up into a sparkle
            float phase = 0;
            for (size_t i = 0; i < Secs(0.09f); ++i) {
                const float t = static_cast<float>(i) / kRate;
                phase += MidiToHz(79 + 12 * t / 0.09f) / kRate;
                const float v = (std::fmod(phase, 1.0f) < 0.5f ? 0.35f : -0.35f);
                buf.Add(i, v, v);
            }
            const Instrument in = Blip(Wave::Triangle, 0.5f, 0.15f, 0.05f);
            PlayNote(buf, Secs(0.09f), Secs(0.08f), 91, in, 1.0f, 0);
            PlayNote(buf, Secs(0.15f), Secs(0.15f), 98, in, 0.8f, 0);
            break;
        }
    }
    return Finish(buf);
}

std::vector<float> PunchSound() {
    LoopBuffer buf(Secs(0.3f), false);
    uint32_t s = 12345;
    float lp = 0, phase = 0;
    for (size_t i = 0; i < buf.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const float w = static_cast<float>(s) / 2147483648.0f - 1.0f;
        lp += 0.25f * (w - lp);
        phase += (40.0f + 120.0f * std::exp(-t * 30.0f)) / kRate;
        const float thump = std::sin(kTwoPi * phase) * std::exp(-t * 14.0f);
        const float smack = lp * std::exp(-t * 40.0f) * 1.4f;
        const float crack = t < 0.004f ? w * (1.0f - t / 0.004f) : 0.0f;
        const float v = thump * 0.8f + smack + crack * 0.6f;
        buf.Add(i, v, v);
    }
    return Finish(buf);
}

std::vector<float> BumpSound() {
    LoopBuffer buf(Secs(0.35f), false);
    float phase = 0;
    uint32_t s = 777;
    float lp = 0;
    for (size_t i = 0; i < buf.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        lp += 0.08f * ((static_cast<float>(s) / 2147483648.0f - 1.0f) - lp);
        // A dull thud that wobbles down in pitch: somebody got knocked over.
        const float f =
            90.0f + 140.0f * std::exp(-t * 12.0f) + 12.0f * std::sin(kTwoPi * 18.0f * t);
        phase += f / kRate;
        const float v =
            std::sin(kTwoPi * phase) * std::exp(-t * 9.0f) + lp * std::exp(-t * 25.0f) * 2.0f;
        buf.Add(i, v, v);
    }
    return Finish(buf);
}

}  // namespace assetgen
