/*
 * Hooks the single process-wide MasterBus into SDL_mixer as a post-mix effect, which hands it each
 * mixed float stereo buffer.
 */
#include "kit/sdl/master_bus.h"

#include <SDL_mixer.h>

namespace kit {
namespace {

void ProcessEffect(int, void* stream, int bytes, void* bus) {
    // Bytes become frames: with 4-byte floats a stereo frame is 8 bytes, so 4096 bytes are 512
    // frames.
    static_cast<MasterBus*>(bus)->Process(static_cast<float*>(stream),
                                          bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

MasterBus& TheMasterBus() {
    static MasterBus bus;
    return bus;
}

bool AttachMasterBus() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_F32SYS || channels != 2) {
        return false;
    }
    MasterBus& bus = TheMasterBus();
    // The bus takes the device's rate and keeps its current target.
    bus.Reset(rate, bus.Target());
    return Mix_RegisterEffect(MIX_CHANNEL_POST, ProcessEffect, nullptr, &bus) != 0;
}

}  // namespace kit
