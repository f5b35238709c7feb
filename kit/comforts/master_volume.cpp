#include "kit/comforts/master_volume.h"

#include <algorithm>

#include "kit/player_settings.h"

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

}  // namespace kit
