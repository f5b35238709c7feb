// The SDL backend: a real window with sound, or the same drawing offscreen
// (no window, no sound device, no real time) for tests and the headless runner.
#pragma once

#include <memory>

#include "kit/backend.h"
#include "kit/key_source.h"
#include "kit/overlay_texts.h"
#include "kit/player_settings.h"
#include "kit/sdl_comforts/score_board.h"

namespace kit {

// Told once per look at the events while the player has paused the game
// (tick 0, 1, ...), for tests that act during a pause.
class PauseWatcher {
  public:
    virtual ~PauseWatcher() = default;
    virtual void WhilePaused(int tick) = 0;
};

// Told when the player takes the game over at the end of a replay.
class ReplayListener {
  public:
    virtual ~ReplayListener() = default;
    virtual void PlayerTookOver() = 0;
};

struct SdlOptions {
    // No window, no sound device, no real time: PresentFrame and Wait return
    // at once. Sounds still load (and are checked) but play nowhere.
    bool offscreen = false;
    // Where the keys come from; nullptr reads the physical keyboard.
    KeySource* keys = nullptr;
    // Draw a surface that is only ever copied to the back buffer straight
    // into the visible part, reusing unchanged scenery. Off: draw everything
    // plainly. Both give the same pixels.
    bool fastSurfaces = true;
    // The player's comforts (kit/sdl_comforts/player_comforts.h): gamepads, pause,
    // quit and volume. For the game's window; never for the headless runner.
    bool playerControls = false;
    // The settings to start with, and who is told when the player changes one.
    PlayerSettings settings = {};
    SettingsListener* settingsListener = nullptr;
    PauseWatcher* pauseWatcher = nullptr;
    // The texts shown over the game's picture, in the player's language
    // (kept by the caller); nullptr leaves them as they are.
    const OverlayTexts* overlayTexts = nullptr;

    // The window, when there is one. `scale`: the window is that many times
    // 640 x 480; 0 picks the largest whole multiple that fits the display.
    int scale = 0;
    // Starts in desktop fullscreen (F11 and Alt+Enter toggle it).
    bool fullscreen = false;
    // Scales the picture by whole multiples only (F10 toggles it).
    bool pixelPerfect = false;
    // Watching a replay (with `keys` the script and `playerControls`): the
    // keyboard steers the viewing (kit/sdl_comforts/replay_viewer.h), not the game.
    // When the script is used up and the player takes over, the keys come
    // from the keyboard and `replayListener` is told.
    bool replay = false;
    ReplayListener* replayListener = nullptr;
    // The kept runs the window shows, with `playerControls` (not owned;
    // nullptr: none).
    ScoreBoard* scoreBoard = nullptr;
};

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);

}  // namespace kit
