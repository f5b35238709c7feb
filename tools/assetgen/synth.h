#pragma once
// A tiny synthesiser: band-limited oscillators, envelopes and drum voices
// that mix into a loop buffer. Everything written past the end of the loop
// wraps to its start, so a rendered loop flows from its last sample into
// its first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Instrument {
    Wave wave = Wave::Square;
    float duty = 0.5f;                                                     // for Square
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f;  // seconds, level
    float vibratoDepth = 0.0f, vibratoRate = 5.5f;                         // semitones, Hz
    float detune = 0.0f;  // second oscillator, semitones (0 = none)
    float cutoff = 0.0f;  // one-pole low-pass in Hz (0 = open)
    float gain = 0.3f;
};

// A stereo buffer that wraps around at its length.
struct LoopBuffer {
    explicit LoopBuffer(size_t frames, bool wraps = true)
        : left(frames), right(frames), wrap(wraps) {}
    std::vector<float> left, right;
    bool wrap;
    void Add(size_t i, float l, float r) {
        if (i >= left.size()) {
            if (!wrap)
                return;
            i %= left.size();
        }
        left[i] += l;
        right[i] += r;
    }
    size_t Frames() const { return left.size(); }
};

float MidiToHz(float note);

// Plays one note: start and length in samples, pan -1 (left) .. 1 (right).
void PlayNote(LoopBuffer& out, size_t start, size_t length, float midiNote, const Instrument& inst,
              float velocity, float pan, uint32_t seed = 1);

// Drum voices.
void Kick(LoopBuffer& out, size_t start, float velocity);
void Snare(LoopBuffer& out, size_t start, float velocity, uint32_t seed);
void HiHat(LoopBuffer& out, size_t start, float velocity, bool open, uint32_t seed);
void Crash(LoopBuffer& out, size_t start, float velocity, uint32_t seed);
void Tom(LoopBuffer& out, size_t start, float velocity, float midiNote);

// A stereo echo that treats the buffer as a loop (its tail feeds its start).
void LoopEcho(LoopBuffer& buf, float seconds, float feedback, float mix);

// Takes out the loop's DC offset without breaking its join.
void RemoveLoopDc(LoopBuffer& buf);

// Takes out the DC offset, scales to a target RMS level in dBFS, then softly
// limits peaks.
void Master(LoopBuffer& buf, float rmsDb, float ceiling);

}  // namespace assetgen
