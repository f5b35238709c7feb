#pragma once
// A sound file decoded as the game decodes it: by SDL_mixer, into the
// format the game opens its device with (44.1 kHz, 16-bit, stereo), here on
// SDL's silent dummy device.
#include <string>
#include <vector>

struct DecodedSound {
    std::string error;               // empty when decoded
    std::vector<float> left, right;  // -1 .. 1
    size_t Frames() const { return left.size(); }
};

// Opens the dummy device once; every call decodes one file.
DecodedSound DecodeAsTheGameDoes(const std::string& path);
