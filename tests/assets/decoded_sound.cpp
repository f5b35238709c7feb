#include "tests/assets/decoded_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// The device the game asks for (kit/sdl/sound_bank.cpp).
bool OpenDevice(std::string* error) {
    static std::string failure;
    static const bool open = [] {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = Mix_GetError();
            return false;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        if (rate != 44100 || format != AUDIO_S16SYS || channels != 2) {
            failure = "the dummy device opened in another format";
            return false;
        }
        return true;
    }();
    *error = failure;
    return open;
}

}  // namespace

DecodedSound DecodeAsTheGameDoes(const std::string& path) {
    DecodedSound sound;
    if (!OpenDevice(&sound.error))
        return sound;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        sound.error = Mix_GetError();
        return sound;
    }
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    const size_t frames = chunk->alen / (2 * sizeof(Sint16));
    sound.left.resize(frames);
    sound.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        sound.left[i] = samples[2 * i] / 32768.0f;
        sound.right[i] = samples[2 * i + 1] / 32768.0f;
    }
    Mix_FreeChunk(chunk);
    return sound;
}
