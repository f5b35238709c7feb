// The master volume of every sound, and pausing every sound at once.
#pragma once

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
    // Sets the master bus's volume, which glides there in a few ms.
    void Apply() const;

  private:
    int percent_ = 100;
    bool muted_ = false;
};

// Pauses every sound where it is, and lets them go on from there. The
// audio device must be open.
void PauseAllSound();
void ResumeAllSound();
// Stops every sound, paused or playing, for good.
void StopAllSound();

}  // namespace kit
