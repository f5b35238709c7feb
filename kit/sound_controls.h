// What the player's comforts steer in a backend's sound: the master volume,
// applied after the limiter, and holding every sound during a pause. A
// backend without sound answers Playing() false and ignores the rest.
#pragma once

namespace kit {

class SoundControls {
  public:
    virtual ~SoundControls() = default;

    // Whether sounds are heard at all (an audio device is open).
    virtual bool Playing() const = 0;
    // Scales the whole mix by `gain` (0..1), gliding there over a few
    // milliseconds rather than jumping.
    virtual void SetMasterGain(float gain) = 0;
    // Holds every sound where it is, and lets them go on from there.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
};

}  // namespace kit
