// The settings a player changes while playing and expects to find again
// next time. The kit applies and changes them; the program's start-up
// keeps them in a file (app/settings.*).
#pragma once

namespace kit {

struct PlayerSettings {
    static constexpr int kMaxVolume = 100;
    static constexpr int kVolumeStep = 10;

    int volume = kMaxVolume;  // master volume in percent, 0..100
    bool muted = false;
    bool fullscreen = false;
    bool pixelPerfect = false;  // scale by whole multiples only
    bool hudOutline = true;     // the round's clock, money, banners and take outlined

    bool operator==(const PlayerSettings&) const = default;
};

// Told each time the player changes a setting, with all of them as they
// are now.
class SettingsListener {
  public:
    virtual ~SettingsListener() = default;
    virtual void SettingsChanged(const PlayerSettings& settings) = 0;
};

}  // namespace kit
