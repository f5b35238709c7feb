// Changing a decoded sound's rate to the mixer's, once, when it is loaded:
// what SDL converts for the desktop when a file's rate is not the device's.
#pragma once

#include "kit/mix/voice_mixer.h"

namespace kit {

// `sound` (stereo at `from` frames a second) at `to` frames a second, as
// long in time, through a windowed sinc filter that keeps what both rates
// can carry (below the lower rate's half).
DecodedSound Resample(const DecodedSound& sound, int from, int to);

}  // namespace kit
