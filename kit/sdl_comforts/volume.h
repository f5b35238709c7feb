// The desktop's sound as the player's comforts steer it: SDL_mixer's
// channels and music, and the master bus after the limiter.
#pragma once

#include "kit/comforts/master_volume.h"
#include "kit/sound_controls.h"

namespace kit {

// Pauses every sound where it is, and lets them go on from there. The
// audio device must be open.
void PauseAllSound();
void ResumeAllSound();
// Stops every sound, paused or playing, for good.
void StopAllSound();

// The master bus's gain and the pause of every sound, while the audio
// device is open (SetPlaying).
class MixerSoundControls : public SoundControls {
  public:
    void SetPlaying(bool playing) { playing_ = playing; }

    bool Playing() const override { return playing_; }
    void SetMasterGain(float gain) override;
    void PauseAll() override;
    void ResumeAll() override;

  private:
    bool playing_ = false;
};

}  // namespace kit
