// The desktop window's player interface, as one companion of the SDL
// backend: the player's comforts (kit/sdl_comforts/player_comforts.h) and,
// while a replay is watched, its viewer (kit/sdl_comforts/replay_viewer.h).
// The game's program makes it and hands it to the backend
// (SdlOptions::companion).
#pragma once

#include <memory>

#include "kit/comforts/comfort_listeners.h"
#include "kit/comforts/player_controls.h"
#include "kit/comforts/score_board.h"
#include "kit/overlay_texts.h"
#include "kit/player_settings.h"
#include "kit/sdl/window_companion.h"
#include "kit/sdl_comforts/player_comforts.h"
#include "kit/sdl_comforts/replay_viewer.h"

namespace kit {

// The settings, their listener and the texts, and:
struct ComfortOptions : ComfortSettings {
    PauseWatcher* pauseWatcher = nullptr;
    // Watching a replay (the backend's keys are the script): the keyboard
    // steers the viewing, not the game. When the script is used up and the
    // player takes over, `replayListener` is told.
    bool replay = false;
    ReplayListener* replayListener = nullptr;
    // The kept runs the window shows (not owned; nullptr: none).
    ScoreBoard* scoreBoard = nullptr;
};

class DesktopComforts : public WindowCompanion {
  public:
    explicit DesktopComforts(const ComfortOptions& options) : options_(options) {}
    ~DesktopComforts() override { Stop(); }
    DesktopComforts(const DesktopComforts&) = delete;
    DesktopComforts& operator=(const DesktopComforts&) = delete;

    // Gamepads, pause and volume; nullptr before Start and after Stop.
    PlayerComforts* Player() { return comforts_.get(); }
    // The replay's viewing controls; nullptr unless watching a replay, and
    // once the player has taken over.
    ReplayViewer* Viewer() { return viewer_.get(); }

    // --- WindowCompanion ---
    void Start(int width, int height, bool sound) override;
    void Stop() override;
    void OnEvent(const SDL_Event& event) override;
    bool QuitWanted() const override;
    void DisplayChanged(bool fullscreen, bool pixelPerfect) override;
    Held Hold(const PixelBuffer& back, bool scriptUsedUp, const ShowFn& show,
              const PollFn& poll) override;
    const PixelBuffer& Shown(const PixelBuffer& back) override;
    bool PassShown() const override { return !viewer_ || viewer_->PassShown(); }
    bool NextPass() override;
    void MergeKeys(char* keys) override;
    void SetZRole(ZRole role) override;

  private:
    // The script is used up: holds its last picture until the player takes
    // over or quits. Returns whether the player took over.
    bool HoldAtEndOfReplay(const PixelBuffer& back, const ShowFn& show, const PollFn& poll);

    ComfortOptions options_;
    std::unique_ptr<PlayerComforts> comforts_;
    std::unique_ptr<ReplayViewer> viewer_;
};

}  // namespace kit
