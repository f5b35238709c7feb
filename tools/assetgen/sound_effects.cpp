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

// Peak-normalises to -2 dBFS (headroom for the encoder) and fades the last few milliseconds to
// zero.
std::vector<float> Finish(const LoopBuffer& buf) {
    std::vector<float> out = buf.left;
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    const float gain = peak > 0 ? 0.8f / peak : 1.0f;
    const size_t fade = std::min<size_t>(out.size(), Secs(0.005f));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] *= gain;
        if (i + fade >= out.size())
            out[i] *= static_cast<float>(out.size() - i) / fade;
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
