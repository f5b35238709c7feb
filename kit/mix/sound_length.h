// Bounding how long a sound file plays before it is decoded: a small file
// of silent low-rate frames can decode to gigabytes.
#pragma once

#include <cstddef>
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
// The first MPEG audio frame of an MP3 file's bytes (after any ID3v2
// tags): what a decoder is told the stream is.
struct Mp3Format {
    int rate = 0;      // frames a second
    int channels = 0;  // 1 or 2
    long bitrate = 0;  // bits a second
    std::size_t frameBytes = 0;
    std::size_t offset = 0;  // where the frame begins
    int samplesPerFrame = 0;
    // The first frame is an encoder's Xing or Info frame, which holds no
    // sound; its LAME tag, if any, tells the samples the encoder put before
    // the sound (delay) and after it (padding), which a gapless decoder
    // (the desktop's) leaves out.
    bool infoFrame = false;
    int encoderDelay = 0;
    int encoderPadding = 0;
};
// False when the bytes hold no frame.
bool FirstMp3Frame(const std::vector<unsigned char>& bytes, Mp3Format* format);

// Says in one line that the sound at `path` was cut.
void ReportCutSound(const char* path);

}  // namespace kit
