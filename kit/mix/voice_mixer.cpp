/*
 * Implements VoiceMixer's split between the game's thread and the device's. Each handle's Sound
 * owns a list of voice indices, taken from the free list or appended to the voice table. Play
 * cycles through those indices and resets one Voice under the lock. Mix zeroes the block, sums
 * every playing, unpaused voice under the lock, then runs the master bus. sounds_ and freeVoices_
 * are used without the lock; every read or write of voices_ outside the constructor holds it.
 */
#include "kit/mix/voice_mixer.h"

#include <algorithm>

#include "kit/mix/voice_rules.h"

namespace kit {
namespace {

// Room for every voice the game takes at once, so that adding one rarely
// grows the table while the device waits.
constexpr std::size_t kReservedVoices = 256;

}  // namespace

VoiceMixer::VoiceMixer(int rate) : rate_(rate) {
    bus_.Reset(rate, 1.0f);
    voices_.reserve(kReservedVoices);
}

std::vector<int> VoiceMixer::TakeVoices(int count) {
    std::vector<int> taken;
    // Reused indices come from the free list without the lock. Only appending takes it, since
    // emplace_back may move the table Mix is reading. Example: two free and count 3 takes both,
    // then appends one at voices_.size().
    while (static_cast<int>(taken.size()) < count && !freeVoices_.empty()) {
        taken.push_back(freeVoices_.back());
        freeVoices_.pop_back();
    }
    if (static_cast<int>(taken.size()) < count) {
        const std::lock_guard<std::mutex> hold(lock_);
        while (static_cast<int>(taken.size()) < count) {
            taken.push_back(static_cast<int>(voices_.size()));
            voices_.emplace_back();
        }
    }
    return taken;
}

void VoiceMixer::Add(int handle, std::shared_ptr<const DecodedSound> decoded, int voices) {
    // Removing first silences and frees an earlier sound's voices before its decoded samples can
    // be dropped by the assignment below.
    Remove(handle);
    Sound& sound = sounds_[handle];
    sound.decoded = std::move(decoded);
    // VoicesFor clamps to 1..16, so the list is never empty and Play's modulo is safe: asked 0
    // gives 1 voice, asked 40 gives 16.
    sound.voices = TakeVoices(VoicesFor(voices));
}

void VoiceMixer::Play(int handle, bool loop) {
    auto found = sounds_.find(handle);
    if (found == sounds_.end()) {
        return;
    }
    Sound& sound = found->second;
    const int index = sound.voices[sound.next];
    // Round robin: with three voices, plays use indices 0, 1, 2, 0, and so on.
    sound.next = (sound.next + 1) % sound.voices.size();
    sound.last = index;
    const std::lock_guard<std::mutex> hold(lock_);
    Voice& voice = voices_[index];
    voice.samples = sound.decoded->samples.data();
    voice.frames = sound.decoded->Frames();
    voice.at = 0;
    // An effect plays at 48/128 = 0.375, a loop at 56/128 = 0.4375.
    voice.gain = static_cast<float>(VoiceLevel(loop)) / kFullVoiceLevel;
    voice.loop = loop;
    // An empty sound must not play, or a looping one would spin forever in SumVoice on runs of
    // zero frames.
    voice.playing = voice.frames > 0;
    voice.paused = false;
}

void VoiceMixer::Stop(int handle) {
    auto found = sounds_.find(handle);
    if (found == sounds_.end()) {
        return;
    }
    const std::lock_guard<std::mutex> hold(lock_);
    for (const int index : found->second.voices) {
        // Only the flag drops; the next Play resets position and samples.
        voices_[index].playing = false;
    }
}

void VoiceMixer::Remove(int handle) {
    auto found = sounds_.find(handle);
    if (found == sounds_.end()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (const int index : found->second.voices) {
            // The samples pointer is nulled under the lock before sounds_ may drop the samples.
            voices_[index] = Voice{};
        }
    }
    freeVoices_.insert(freeVoices_.end(), found->second.voices.begin(), found->second.voices.end());
    // No voice points at the samples any more: they may go (here, on the
    // game's thread, never on the device's).
    sounds_.erase(found);
}

void VoiceMixer::RemoveAll() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        std::fill(voices_.begin(), voices_.end(), Voice{});
    }
    freeVoices_.clear();
    // Filled in descending order, so TakeVoices, popping from the back, hands out the lowest
    // indices first. The table keeps its size.
    for (int index = static_cast<int>(voices_.size()) - 1; index >= 0; --index) {
        freeVoices_.push_back(index);
    }
    sounds_.clear();
}

void VoiceMixer::PauseAll() {
    const std::lock_guard<std::mutex> hold(lock_);
    for (Voice& voice : voices_) {
        // A voice not playing gets paused false.
        voice.paused = voice.playing;
    }
}

void VoiceMixer::ResumeAll() {
    const std::lock_guard<std::mutex> hold(lock_);
    for (Voice& voice : voices_) {
        voice.paused = false;
    }
}

// Adds the voice's samples at its level, as SDL_mixer adds a channel's.
void VoiceMixer::SumVoice(Voice& voice, float* out, int frames) {
    int done = 0;
    while (done < frames && voice.playing) {
        const long left = voice.frames - voice.at;
        // Example: 100 frames left in a 256-frame block sums 100. A looping voice then rewinds and
        // sums the other 156 from its start; one that does not loop stops, leaving the rest of the
        // block as it was.
        const int count = static_cast<int>(std::min<long>(left, frames - done));
        const float* from = voice.samples + 2 * voice.at;
        float* to = out + 2 * done;
        for (int i = 0; i < 2 * count; ++i) {
            to[i] += from[i] * voice.gain;
        }
        done += count;
        voice.at += count;
        if (voice.at == voice.frames) {
            voice.at = 0;
            voice.playing = voice.loop;
        }
    }
}

void VoiceMixer::Mix(float* out, int frames) {
    // Voices add into out, so it starts at silence.
    std::fill(out, out + 2 * frames, 0.0f);
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (Voice& voice : voices_) {
            if (voice.playing && !voice.paused) {
                SumVoice(voice, out, frames);
            }
        }
    }
    // The bus runs after the lock is released.
    bus_.Process(out, frames);
}

std::vector<int> VoiceMixer::Voices(int handle) const {
    auto found = sounds_.find(handle);
    return found == sounds_.end() ? std::vector<int>{} : found->second.voices;
}

int VoiceMixer::LastVoice(int handle) const {
    auto found = sounds_.find(handle);
    return found == sounds_.end() ? -1 : found->second.last;
}

int VoiceMixer::PlayingVoices(int handle) const {
    int playing = 0;
    // The lock covers voices_, which Mix writes. Voices copies the indices from sounds_.
    const std::lock_guard<std::mutex> hold(lock_);
    for (const int index : Voices(handle)) {
        playing += voices_[index].playing ? 1 : 0;
    }
    return playing;
}

}  // namespace kit
