#include "kit/sdl_comforts/volume.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "kit/player_settings.h"
#include "kit/sdl/master_bus.h"

namespace kit {

void MasterVolume::Set(int percent, bool muted) {
    percent_ = std::clamp(percent, 0, PlayerSettings::kMaxVolume);
    muted_ = muted;
}

bool MasterVolume::Step(int direction) {
    const int step = PlayerSettings::kVolumeStep;
    // A level between steps (from the settings file) goes to the next step.
    const int next = direction < 0 ? (percent_ - 1) / step * step : (percent_ / step + 1) * step;
    const int clamped = std::clamp(next, 0, PlayerSettings::kMaxVolume);
    if (clamped == percent_) {
        return false;
    }
    percent_ = clamped;
    return true;
}

float MasterVolume::Gain() const {
    return muted_ ? 0.0f : static_cast<float>(percent_) / PlayerSettings::kMaxVolume;
}

void MasterVolume::Apply() const {
    TheMasterBus().SetGain(Gain());
}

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

}  // namespace kit
