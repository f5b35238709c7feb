#include "kit/sdl_comforts/volume.h"

#include <SDL_mixer.h>

#include "kit/sdl/master_bus.h"

namespace kit {

void PauseAllSound() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void ResumeAllSound() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void StopAllSound() {
    // Unpaused first, under the audio lock, so that no channel is left both
    // stopped and marked paused (the next sound on it would stay silent).
    SDL_LockAudio();
    Mix_Resume(-1);
    Mix_HaltChannel(-1);
    Mix_ResumeMusic();
    Mix_HaltMusic();
    SDL_UnlockAudio();
}

void MixerSoundControls::SetMasterGain(float gain) {
    if (playing_) {
        TheMasterBus().SetGain(gain);
    }
}

void MixerSoundControls::PauseAll() {
    if (playing_) {
        PauseAllSound();
    }
}

void MixerSoundControls::ResumeAll() {
    if (playing_) {
        ResumeAllSound();
    }
}

}  // namespace kit
