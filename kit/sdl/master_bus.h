// The master bus (kit/mix/master_bus.h) on SDL_mixer's output.
#pragma once

#include "kit/mix/master_bus.h"

namespace kit {

// The bus behind the open audio device; registered by SoundBank::Open.
MasterBus& TheMasterBus();
// Puts the bus on the mixer's output; false when the device's format is
// not the float stereo the bus takes.
bool AttachMasterBus();

}  // namespace kit
