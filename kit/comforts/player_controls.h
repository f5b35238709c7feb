// The player's commands as every window carries them out, whatever reads
// the keys and pads: a pause (Esc, a pad's Start, or the window losing the
// focus) that holds the whole program with every sound, quitting from the
// pause screen, the master volume and mute with their indicator, the HUD's
// outline, and outside the round Enter and Space as Z with a prompt where
// nothing says how to go on (kit/go_on.h). Each change of a setting is told
// to the settings' listener.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/comforts/comfort_listeners.h"
#include "kit/comforts/master_volume.h"
#include "kit/comforts/player_commands.h"
#include "kit/comforts/resume_keys.h"
#include "kit/comforts/screen_overlay.h"
#include "kit/go_on.h"
#include "kit/overlay_texts.h"
#include "kit/player_settings.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/sound_controls.h"

namespace kit {

// What every window's comforts start from.
struct ComfortSettings {
    // The settings to start with, and who is told when the player changes one.
    PlayerSettings settings = {};
    SettingsListener* settingsListener = nullptr;
    // The texts shown over the game's picture, in the player's language
    // (kept by the caller); nullptr leaves them as they are.
    const OverlayTexts* overlayTexts = nullptr;
};

// Nanoseconds on the steady clock the comforts time themselves by.
std::int64_t SteadyNs();

class PlayerControls {
  public:
    // How often the pause screen is shown and the events looked at.
    static constexpr std::int64_t kPauseTickNs = 50000000;
    // How long the volume indicator stays after a change.
    static constexpr std::int64_t kIndicatorNs = 1000000000;

    using ShowFn = std::function<void(const PixelBuffer&)>;
    // Handles the window's pending events; false once it is closed.
    using PollFn = std::function<bool()>;

    PlayerControls(const PlayerSettings& settings, SettingsListener* listener);

    // Sets the volume of `sound` (not owned; nullptr or not Playing: no
    // sound) and the HUD's outline.
    void Start(SoundControls* sound);
    // The outline is the game's own again.
    void Stop();

    void Run(PlayerCommand command);
    // The player pressed a key (`pad`: a pad's button).
    void Pressed(bool pad) { prompt_.Pressed(SteadyNs(), pad); }
    bool QuitWanted() const { return quit_; }
    bool Paused() const { return paused_; }
    // The player has asked for a pause that has not begun yet.
    bool PauseDue() const { return started_ && pauseWanted_ && !quit_; }
    // When a pause is due: holds every sound, then shows `screen()` and
    // handles events every kPauseTickNs until the player resumes or quits
    // or the window closes (`watcher`, if any, told at each look). Returns
    // whether it paused.
    bool HoldWhilePaused(const std::function<const PixelBuffer&()>& screen, const ShowFn& show,
                         const PollFn& poll, PauseWatcher* watcher);
    // The same with `overlay`'s pause screen over `back` dimmed, the
    // controls as `names()` names them.
    bool HoldPauseScreen(ScreenOverlay& overlay, const PixelBuffer& back,
                         const std::function<ControlNames()>& names, const ShowFn& show,
                         const PollFn& poll, PauseWatcher* watcher);
    // The game goes on: keys held now stay up for it until they are let go.
    void Resumed() { keys_.Resumed(); }

    // Outside the round Enter and Space as Z, and no press made during a
    // pause reaching the game, in the 256 key bytes read for it.
    void MergeKeys(char* keys);
    void SetZRole(ZRole role) {
        zRole_ = role;
        prompt_.RoleNow(role, SteadyNs());
    }

    // The display's settings as the player has just set them.
    void DisplayChanged(bool fullscreen, bool pixelPerfect);
    const PlayerSettings& Settings() const { return settings_; }
    const MasterVolume& Volume() const { return volume_; }

    // How much of the prompt to go on shows now (0..255).
    int PromptOpacity() const { return prompt_.Opacity(SteadyNs()); }
    // The last press was a pad's: the prompt names the pad's button.
    bool PromptPadLast() const { return prompt_.PadLast(); }
    // `picture` with the volume indicator (for a while after a change) and
    // the prompt to go on (`promptText`, asked for only when it shows; never
    // while `noPrompt`) over it.
    const PixelBuffer& Overlaid(ScreenOverlay& overlay, const PixelBuffer& picture,
                                const std::function<std::string()>& promptText,
                                bool noPrompt = false) const;

  private:
    void VolumeChanged();
    void Tell();

    PlayerSettings settings_;
    SettingsListener* listener_;
    SoundControls* sound_ = nullptr;  // playing, or nullptr
    bool started_ = false;
    bool pauseWanted_ = false;
    bool paused_ = false;
    bool quit_ = false;
    std::int64_t indicatorUntil_ = 0;
    ZRole zRole_ = ZRole::kGoOn;
    GoOnPrompt prompt_;
    MasterVolume volume_;
    ResumeKeyFilter keys_;
};

// The prompt to go on, in the texts in use: `key` is the key or the pad's
// button that goes on; at the title it says that it starts the game.
std::string PromptText(const char* key, bool atTitle);

}  // namespace kit
