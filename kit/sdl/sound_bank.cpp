#include "kit/sdl/sound_bank.h"

#include "kit/mix/sound_length.h"
#include "kit/mix/voice_rules.h"
#include "kit/sdl/library_messages.h"
#include "kit/sdl/master_bus.h"

namespace kit {
namespace {

// Larger sound files are refused rather than read; the game's longest
// music is well under a megabyte.
constexpr std::size_t kMaxFileBytes = 64 << 20;

}  // namespace

bool SoundBank::Open(std::string* error) {
    if (open_) {
        return true;
    }
    // While the device is open the kit alone speaks of it.
    HoldLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        ReleaseLibraryMessages();
        return false;
    }
    // Mixed in floating-point stereo whatever the device takes (SDL
    // converts), so that the sum of the voices can pass full scale on its
    // way to the master bus's limiter, which brings it back under.
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ReleaseLibraryMessages();
        return false;
    }
    Mix_AllocateChannels(0);
    channelCount_ = 0;
    if (!AttachMasterBus()) {
        *error = "the audio device does not mix in floating-point stereo";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ReleaseLibraryMessages();
        return false;
    }
    open_ = true;
    return true;
}

void SoundBank::Close() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk.chunk);
    }
    chunks_.clear();
    sounds_.clear();
    freeChannels_.clear();
    channelCount_ = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ReleaseLibraryMessages();
    open_ = false;
}

std::vector<int> SoundBank::TakeChannels(int count) {
    std::vector<int> taken;
    while (static_cast<int>(taken.size()) < count && !freeChannels_.empty()) {
        taken.push_back(freeChannels_.back());
        freeChannels_.pop_back();
    }
    if (static_cast<int>(taken.size()) < count) {
        const int first = channelCount_;
        channelCount_ += count - static_cast<int>(taken.size());
        Mix_AllocateChannels(channelCount_);
        for (int c = first; c < channelCount_; ++c) {
            taken.push_back(c);
        }
    }
    return taken;
}

bool SoundBank::Load(int handle, const std::string& path, int voices, LoadFailure* failure) {
    if (!open_) {
        failure->reason = "no sound device";
        return false;
    }
    auto found = chunks_.find(path);
    if (found == chunks_.end()) {
        // Read here rather than by SDL, so that only a regular file is read.
        std::vector<unsigned char> bytes;
        if (!ReadAssetFile(path.c_str(), kMaxFileBytes, bytes, failure)) {
            return false;
        }
        bool cut = false;
        if (!BoundSoundLength(bytes, &cut, &failure->reason)) {
            return false;
        }
        if (cut) {
            ReportCutSound(path.c_str());
        }
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (memory == nullptr) {
            failure->reason = SDL_GetError();
            return false;
        }
        // The chunk is decoded whole, so the bytes may go afterwards.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(memory, 1);
        if (chunk == nullptr) {
            failure->reason = Mix_GetError();
            return false;
        }
        found = chunks_.emplace(path, Chunk{chunk, 0}).first;
    }
    ++found->second.users;
    Sound& sound = sounds_[handle];
    sound.path = path;
    sound.chunk = found->second.chunk;
    sound.channels = TakeChannels(VoicesFor(voices));
    return true;
}

void SoundBank::Play(int handle, bool loop) {
    auto found = sounds_.find(handle);
    if (found == sounds_.end()) {
        return;
    }
    Sound& sound = found->second;
    // The next voice in turn: playing on it restarts it if it still sounds.
    const int channel = sound.channels[sound.next];
    sound.next = (sound.next + 1) % sound.channels.size();
    Mix_HaltChannel(channel);
    Mix_Volume(channel, VoiceLevel(loop));
    Mix_PlayChannel(channel, sound.chunk, loop ? -1 : 0);
    sound.last = channel;
}

void SoundBank::Stop(int handle) {
    auto found = sounds_.find(handle);
    if (found == sounds_.end()) {
        return;
    }
    for (int channel : found->second.channels) {
        Mix_HaltChannel(channel);
    }
}

void SoundBank::Delete(int handle) {
    auto found = sounds_.find(handle);
    if (found == sounds_.end()) {
        return;
    }
    Stop(handle);
    Sound& sound = found->second;
    freeChannels_.insert(freeChannels_.end(), sound.channels.begin(), sound.channels.end());
    auto chunk = chunks_.find(sound.path);
    if (chunk != chunks_.end() && --chunk->second.users == 0) {
        Mix_FreeChunk(chunk->second.chunk);
        chunks_.erase(chunk);
    }
    sounds_.erase(found);
}

const char* SoundBank::PathOf(int handle) const {
    auto found = sounds_.find(handle);
    return found == sounds_.end() ? nullptr : found->second.path.c_str();
}

int SoundBank::LastChannel(int handle) const {
    auto found = sounds_.find(handle);
    return found == sounds_.end() ? -1 : found->second.last;
}

std::vector<int> SoundBank::Channels(int handle) const {
    auto found = sounds_.find(handle);
    return found == sounds_.end() ? std::vector<int>{} : found->second.channels;
}

int SoundBank::PlayingVoices(int handle) const {
    int playing = 0;
    for (int channel : Channels(handle)) {
        playing += Mix_Playing(channel) != 0;
    }
    return playing;
}

}  // namespace kit
