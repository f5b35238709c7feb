// A mixer of the game's own for a backend that has only a device to feed
// (Windows): the desktop's voice rules (kit/mix/voice_rules.h) on decoded
// float samples, summed and put through the master bus. The game's thread
// adds, plays and stops sounds; the device's thread calls Mix. Nothing is
// allocated in Mix, and the lock between them is held only while a voice's
// few fields change or one block is summed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/mix/master_bus.h"

namespace kit {

// A sound decoded whole: interleaved stereo float frames at the mixer's rate.
struct DecodedSound {
    std::vector<float> samples;
    long Frames() const { return static_cast<long>(samples.size() / 2); }
};

class VoiceMixer {
  public:
    // Mixes `rate` frames a second.
    explicit VoiceMixer(int rate);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    int Rate() const { return rate_; }

    // The game's side. Sound `handle` plays `decoded` (which may be shared
    // with other sounds) on VoicesFor(voices) voices of its own, used in
    // turn. A handle already added is replaced.
    void Add(int handle, std::shared_ptr<const DecodedSound> decoded, int voices);
    bool Has(int handle) const { return sounds_.count(handle) != 0; }
    // Plays from the start on the sound's next voice, restarting it if it
    // still sounds; loop: over and over until stopped.
    void Play(int handle, bool loop);
    // Silences every voice of the sound.
    void Stop(int handle);
    // Stops the sound and frees its voices.
    void Remove(int handle);
    void RemoveAll();
    // Holds every sounding voice where it is, and lets them go on; a voice
    // played meanwhile sounds at once.
    void PauseAll();
    void ResumeAll();
    // The master volume (0..1), gliding there.
    void SetMasterGain(float gain) { bus_.SetGain(gain); }

    // The device's side: writes `frames` interleaved stereo frames, the
    // voices summed and through the master bus.
    void Mix(float* out, int frames);

    // For tests: the sound's voices, the one the last play used (-1: none)
    // and how many of them sound.
    std::vector<int> Voices(int handle) const;
    int LastVoice(int handle) const;
    int PlayingVoices(int handle) const;

  private:
    struct Voice {
        const float* samples = nullptr;
        long frames = 0;
        long at = 0;
        float gain = 0.0f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    struct Sound {
        std::shared_ptr<const DecodedSound> decoded;
        std::vector<int> voices;
        std::size_t next = 0;
        int last = -1;
    };

    std::vector<int> TakeVoices(int count);
    void SumVoice(Voice& voice, float* out, int frames);

    const int rate_;
    MasterBus bus_;
    // The game's thread alone.
    std::map<int, Sound> sounds_;
    std::vector<int> freeVoices_;
    // Shared with the device's thread, under the lock.
    mutable std::mutex lock_;
    std::vector<Voice> voices_;
};

}  // namespace kit
