// MP3 sounds decoded with what Windows ships: the MPEG Layer-3 codec of the
// Audio Compression Manager (msacm32; under Wine, winemp3.acm).
#pragma once

#include <string>
#include <vector>

#include "kit/mix/voice_mixer.h"

namespace kit {

// Decodes the bytes of an MP3 file whole into float stereo (a mono file on
// both sides) at the file's rate, which `rate` tells. False with the
// reason when the bytes hold no MP3 sound or the codec refuses them.
bool DecodeMp3(const std::vector<unsigned char>& bytes, DecodedSound* sound, int* rate,
               std::string* reason);

}  // namespace kit
