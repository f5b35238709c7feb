// The master volume of every sound, as the player sets it, and applied to
// a backend's sound.
#pragma once

#include "kit/sound_controls.h"

namespace kit {

class MasterVolume {
  public:
    // Starts at `percent` (clamped to 0..100), muted or not.
    void Set(int percent, bool muted);
    // One step down (-1) or up (+1); false when already at the end.
    bool Step(int direction);
    void ToggleMute() { muted_ = !muted_; }

    int Percent() const { return percent_; }
    bool Muted() const { return muted_; }
    // What the mix is scaled by at the end, 0..1.
    float Gain() const;
    // Sets `sound`'s master volume, which glides there in a few ms.
    void Apply(SoundControls& sound) const { sound.SetMasterGain(Gain()); }

  private:
    int percent_ = 100;
    bool muted_ = false;
};

}  // namespace kit
