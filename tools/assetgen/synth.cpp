/*
 * Renders notes, drums and effects into a LoopBuffer and masters it. Notes and drums each add
 * their samples from a start frame, so overlapping calls mix. A note lasts its length plus the
 * instrument's release. LoopEcho and RemoveLoopDc treat the buffer as circular so that its end
 * joins its start. Master sets one RMS level for the whole buffer, so anything added after it
 * escapes that level.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kTwoPi = 6.28318531f;

// PolyBLEP step correction: removes most aliasing from hard-edged waves.
float PolyBlep(float t, float dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. The correction is nonzero only
    // within one step either side of the wrap. Example with dt = 0.01 and phase 0.005: t becomes
    // 0.5 and the result is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Xorshift32 scaled to [-1, 1). A zero state would stay zero, so callers seed it with a multiplier
// and an added constant.
struct Noise {
    uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// Phase is in [0, 1). Only Saw and Square get PolyBLEP correction. Triangle gives 1 at phase 0 and
// -1 at phase 0.5. Noise ignores the phase.
float Oscillate(Wave w, float phase, float dt, float duty, Noise& noise) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        case Wave::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            // Phase measured from the falling edge at duty, wrapped into [0, 1), so the same
            // correction smooths that edge too.
            float p2 = phase - duty;
            if (p2 < 0)
                p2 += 1.0f;
            v -= PolyBlep(p2, dt);
            return v;
        }
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0f;
}

// Uses a linear attack from 0 to 1, then a linear decay to sustain, then a hold. Past noteLen, the
// level reached just before the end fades linearly to 0 over the release.
float Envelope(const Instrument& in, float t, float noteLen) {
    float level;
    if (t < in.attack) {
        level = t / in.attack;
    } else if (t < in.attack + in.decay) {
        level = 1.0f - (1.0f - in.sustain) * (t - in.attack) / in.decay;
    } else {
        level = in.sustain;
    }
    if (t > noteLen) {
        // Passing a longer note length keeps this inner call out of the release branch. Example
        // with attack 0.002, decay 0.3, sustain 0 and a 0.06 s note: the held level is about
        // 0.807, and at t = 0.09 with a 0.06 s release it is about 0.403.
        const float held = Envelope(in, noteLen - 1e-6f, noteLen + 1.0f);
        level = held * std::max(0.0f, 1.0f - (t - noteLen) / in.release);
    }
    return level;
}

// A drum's first samples, raised over 0.7 ms: struck rather than switched
// on, so that no drum starts with a jump from one sample to the next.
void AddStruck(LoopBuffer& out, size_t start, size_t i, float l, float r) {
    // The rise goes linearly from 0 at frame 0 to 1 at kOnset frames and stays at 1 after that.
    constexpr float kOnset = 0.0007f * kRate;
    const float rise = std::min(1.0f, static_cast<float>(i) / kOnset);
    out.Add(start + i, l * rise, r * rise);
}

}  // namespace

// Equal temperament with note 69 at 440 Hz, so note 81 gives 880 Hz. Fractional notes carry
// vibrato and detune.
float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void PlayNote(LoopBuffer& out, size_t start, size_t length, float midiNote, const Instrument& inst,
              float velocity, float pan, uint32_t seed) {
    const float noteLen = static_cast<float>(length) / kRate;
    // The extra frame lets the release reach zero.
    const size_t total = length + static_cast<size_t>(inst.release * kRate) + 1;
    // Equal-power pan. Pan -1 gives left 1 and right 0. Pan 0 gives about 0.707 to each side.
    const float gl = std::sqrt(0.5f * (1.0f - pan)), gr = std::sqrt(0.5f * (1.0f + pan));
    Noise noise{seed * 2654435761u + 1};
    // The detuned oscillator starts a quarter cycle ahead of the first.
    float phase1 = 0, phase2 = 0.25f, lp = 0;
    // One-pole low-pass. A cutoff of 0 or less makes alpha 1, which passes the signal unchanged.
    const float alpha = inst.cutoff > 0 ? 1.0f - std::exp(-kTwoPi * inst.cutoff / kRate) : 1.0f;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Depth is in semitones and scales up from 0 at the start to full depth at 0.25 s.
        const float vib = inst.vibratoDepth * std::sin(kTwoPi * inst.vibratoRate * t) *
                          std::min(1.0f, t / 0.25f);  // vibrato eases in
        const float f1 = MidiToHz(midiNote + vib);
        const float dt1 = f1 / kRate;
        float s = Oscillate(inst.wave, phase1, dt1, inst.duty, noise);
        phase1 += dt1;
        // Keeps the phase in [0, 1), which Oscillate and PolyBlep assume.
        if (phase1 >= 1.0f)
            phase1 -= 1.0f;
        if (inst.detune != 0.0f) {
            const float dt2 = MidiToHz(midiNote + vib + inst.detune) / kRate;
            // The two oscillators at 0.6 each can peak at 1.2 together.
            s = 0.6f * s + 0.6f * Oscillate(inst.wave, phase2, dt2, inst.duty, noise);
            phase2 += dt2;
            if (phase2 >= 1.0f)
                phase2 -= 1.0f;
        }
        lp += alpha * (s - lp);
        const float v = lp * Envelope(inst, t, noteLen) * inst.gain * velocity;
        out.Add(start + i, v * gl, v * gr);
    }
}

void Kick(LoopBuffer& out, size_t start, float velocity) {
    float phase = 0;
    const size_t n = static_cast<size_t>(0.32f * kRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Pitch falls from 155 Hz toward 45 Hz, reaching about 52 Hz after 0.1 s.
        const float f = 45.0f + 110.0f * std::exp(-t * 28.0f);
        phase += f / kRate;
        // A 60-frame linear click adds attack on top of the sine.
        const float click = i < 60 ? (1.0f - i / 60.0f) * 0.4f : 0.0f;
        const float v = (std::sin(kTwoPi * phase) * std::exp(-t * 9.0f) + click) * 0.9f * velocity;
        AddStruck(out, start, i, v, v);
    }
}

void Snare(LoopBuffer& out, size_t start, float velocity, uint32_t seed) {
    Noise noise{seed * 747796405u + 7};
    float hp = 0, prev = 0, phase = 0;
    const size_t n = static_cast<size_t>(0.22f * kRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = noise.Next();
        // Scaled first difference of white noise, which keeps mostly high frequencies.
        hp = 0.7f * (hp + w - prev);  // crude high-pass for a bright rattle
        prev = w;
        phase += 190.0f / kRate;
        const float body = std::sin(kTwoPi * phase) * std::exp(-t * 30.0f);
        const float v = (hp * std::exp(-t * 16.0f) * 0.55f + body * 0.45f) * velocity;
        AddStruck(out, start, i, v * 0.95f, v);
    }
}

void HiHat(LoopBuffer& out, size_t start, float velocity, bool open, uint32_t seed) {
    Noise noise{seed * 2891336453u + 3};
    float prev = 0, hp = 0;
    // Open hats ring for 0.35 s with decay 9 per second. Closed hats last 0.08 s with decay 45 per
    // second.
    const float decay = open ? 9.0f : 45.0f;
    const size_t n = static_cast<size_t>((open ? 0.35f : 0.08f) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = noise.Next();
        hp = 0.5f * (hp + w - prev);
        prev = w;
        const float v = hp * std::exp(-t * decay) * 0.3f * velocity;
        AddStruck(out, start, i, v, v * 0.8f);
    }
}

void Crash(LoopBuffer& out, size_t start, float velocity, uint32_t seed) {
    Noise noise{seed * 1103515245u + 11};
    float prev = 0, hp = 0;
    const size_t n = static_cast<size_t>(1.4f * kRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = noise.Next();
        hp = 0.6f * (hp + w - prev);
        prev = w;
        const float v = hp * std::exp(-t * 3.0f) * 0.28f * velocity;
        AddStruck(out, start, i, v * 0.8f, v);
    }
}

void Tom(LoopBuffer& out, size_t start, float velocity, float midiNote) {
    float phase = 0;
    const size_t n = static_cast<size_t>(0.3f * kRate);
    const float base = MidiToHz(midiNote);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Pitch starts at 1.5 times the base and settles to it.
        phase += base * (1.0f + 0.5f * std::exp(-t * 20.0f)) / kRate;
        const float v = std::sin(kTwoPi * phase) * std::exp(-t * 10.0f) * 0.6f * velocity;
        AddStruck(out, start, i, v, v);
    }
}

void LoopEcho(LoopBuffer& buf, float seconds, float feedback, float mix) {
    const size_t n = buf.Frames();
    const size_t d = static_cast<size_t>(seconds * kRate);
    std::vector<float> el(n, 0.0f), er(n, 0.0f);
    // Two turns round the loop let the echo of the tail reach the start;
    // ping-pong between the channels for width.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < n; ++i) {
            // j is the frame d earlier, wrapped round the loop. Example with n = 1000 and d = 300:
            // i = 100 reads j = 800.
            const size_t j = (i + n - d % n) % n;
            // Each channel's echo takes the other channel's dry signal plus the other echo's
            // feedback, so repeats alternate sides.
            el[i] = buf.right[j] * mix + er[j] * feedback;
            er[i] = buf.left[j] * mix + el[j] * feedback;
        }
    // The echo is added to the dry signal only after every pass has finished.
    for (size_t i = 0; i < n; ++i) {
        buf.left[i] += el[i];
        buf.right[i] += er[i];
    }
}

void RemoveLoopDc(LoopBuffer& buf) {
    // A one-pole high-pass at about 3 Hz. Its first turn round the loop only
    // settles its state, so that the second, which is kept, ends in the
    // state it started from and the loop still joins.
    constexpr double kPole = 0.9995;
    for (std::vector<float>* ch : {&buf.left, &buf.right}) {
        std::vector<float>& s = *ch;
        if (s.empty())
            continue;
        // Starting from the last sample makes the first difference continue the loop from its end.
        double previousIn = s.back(), out = 0;
        std::vector<float> kept(s.size());
        for (int turn = 0; turn < 2; ++turn)
            for (size_t i = 0; i < s.size(); ++i) {
                out = s[i] - previousIn + kPole * out;
                previousIn = s[i];
                kept[i] = static_cast<float>(out);
            }
        // Only the second turn's output replaces the channel.
        s = kept;
    }
}

void Master(LoopBuffer& buf, float rmsDb, float ceiling) {
    RemoveLoopDc(buf);
    double sum = 0;
    for (size_t i = 0; i < buf.Frames(); ++i)
        sum += buf.left[i] * buf.left[i] + buf.right[i] * buf.right[i];
    // RMS is taken over both channels together. The max guards an empty buffer.
    const double rms = std::sqrt(sum / (2.0 * std::max<size_t>(1, buf.Frames())));
    // A silent buffer is left unscaled.
    if (rms <= 0)
        return;
    // Example: a target of -14 dB is about 0.1995. A measured RMS of 0.05 then gives a gain of
    // about 3.99.
    const float gain = static_cast<float>(std::pow(10.0, rmsDb / 20.0) / rms);
    for (std::vector<float>* ch : {&buf.left, &buf.right})
        for (float& s : *ch) {
            s *= gain;
            if (std::fabs(s) > ceiling * 0.7f) {
                // Soft knee above 70 % of the ceiling.
                const float k = ceiling * 0.7f, room = ceiling - k;
                const float over = std::fabs(s) - k;
                // With ceiling 0.89 the knee is 0.623. An input of 1.0 comes out near 0.860.
                // Because tanh stays below 1, no output reaches the ceiling.
                s = std::copysign(k + room * std::tanh(over / room), s);
            }
        }
}

}  // namespace assetgen
