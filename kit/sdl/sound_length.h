// Bounding how long a sound file plays before it is decoded: a small file
// of silent low-rate frames can decode to gigabytes.
#pragma once

#include <string>
#include <vector>

namespace kit {

// The longest sound the kit decodes, in seconds: the game's longest music
// lasts under 40 s. Decoded for the mixer (44.1 kHz, 32-bit float stereo)
// such a sound takes about 21 MB, and every sound of the game at its
// longest together about 210 MB.
constexpr int kMaxSoundSeconds = 60;

// Checks the bytes of a sound file, which must be an MP3 file (MPEG audio
// frames, after any ID3v2 tag) or a PCM WAV file, and cuts one that plays
// longer than kMaxSoundSeconds to its first kMaxSoundSeconds: whole MP3
// frames, or a WAV file's data chunk shortened. `cut` tells whether it was
// cut. False with the reason when the bytes are neither kind of file.
bool BoundSoundLength(std::vector<unsigned char>& bytes, bool* cut, std::string* reason);

}  // namespace kit
