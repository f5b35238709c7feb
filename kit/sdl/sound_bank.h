// Sounds: decoded chunks shared by path, each loaded sound with its own
// mixer channels ("voices") used in turn.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "kit/sdl/asset_file.h"

namespace kit {

class SoundBank {
  public:
    SoundBank() = default;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    ~SoundBank() { Close(); }

    // Opens the audio device; false (with the reason) when there is none.
    bool Open(std::string* error);
    bool IsOpen() const { return open_; }
    // Stops and frees every sound and closes the device.
    void Close();

    // Decodes `path` (or reuses its chunk) as sound `handle`; false with
    // the reason when it cannot be read or decoded.
    bool Load(int handle, const std::string& path, int voices, LoadFailure* failure);
    // Plays from the start on the sound's next voice; loop: over and over.
    void Play(int handle, bool loop);
    void Stop(int handle);
    void Delete(int handle);
    bool Has(int handle) const { return sounds_.count(handle) != 0; }
    const char* PathOf(int handle) const;

    // For tests: the channel the last play used (-1: none), the sound's
    // channels, and how many of them are playing.
    int LastChannel(int handle) const;
    std::vector<int> Channels(int handle) const;
    int PlayingVoices(int handle) const;

  private:
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        int users = 0;
    };
    struct Sound {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        std::vector<int> channels;
        std::size_t next = 0;
        int last = -1;
    };

    std::vector<int> TakeChannels(int count);

    bool open_ = false;
    std::map<std::string, Chunk> chunks_;
    std::map<int, Sound> sounds_;
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
};

}  // namespace kit
