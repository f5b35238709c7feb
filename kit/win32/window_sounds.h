// The window's sounds on Windows: each file decoded once (ACM) into the
// voice mixer's float stereo, shared by every sound loaded from it, played
// by the voice mixer on the WASAPI device; and what the player's comforts
// steer (kit::SoundControls). Without a device nothing is opened and the
// controls do nothing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/mix/voice_mixer.h"
#include "kit/sound_controls.h"
#include "kit/win32/wasapi_output.h"

namespace kit {

class WindowSounds : public SoundControls {
  public:
    ~WindowSounds() override { Close(); }

    // Opens the device and starts its thread; false with the reason when
    // there is none.
    bool Open(std::string* error);
    // Opens the device, or says in one line that there is none (and in a
    // box as well when there is no console to read it) and plays silent.
    void OpenOrSaySilent();
    // Stops every sound, frees them and closes the device.
    void Close();
    bool IsOpen() const { return mixer_ != nullptr; }

    // Decodes `path` (or shares its decoding) as sound `handle` on `voices`
    // voices; false with the reason when it cannot be read or decoded.
    bool Load(int handle, const std::string& path, int voices, std::string* error);
    void Play(int handle, bool loop);
    void Stop(int handle);
    void Delete(int handle);

    bool Playing() const override { return IsOpen() && !output_.Lost(); }
    void SetMasterGain(float gain) override;
    void PauseAll() override;
    void ResumeAll() override;

  private:
    std::shared_ptr<const DecodedSound> Decode(const std::string& path, std::string* error);

    WasapiOutput output_;
    std::unique_ptr<VoiceMixer> mixer_;
    std::map<std::string, std::weak_ptr<const DecodedSound>> decoded_;
    float gain_ = 1.0f;
    bool warned_ = false;
};

}  // namespace kit
