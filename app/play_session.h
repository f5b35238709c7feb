#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/play_options.h"
#include "kit/backend.h"
#include "kit/comforts/comfort_listeners.h"
#include "kit/key_source.h"
#include "kit/player_settings.h"

class RunKeeper;

// What the session asks of the window it opens: the settings to start
// with, where the keys come from, and what the player's interface around
// the game (where the platform has one) shows and tells.
struct SessionWindow {
    kit::PlayerSettings settings;                       // the file's, with the command line's
    kit::SettingsListener* settingsListener = nullptr;  // told each change; nullptr: not kept
    int scale = 0;                                      // --scale; 0: the largest that fits
    kit::KeySource* replay = nullptr;                   // the replay's keys; nullptr: the player's
    kit::ReplayListener* replayListener = nullptr;      // told when the player takes a replay over
    RunKeeper* runs = nullptr;                          // the kept runs (kit::ScoreBoard)
};

// The window of one system: the desktop's SDL window with its comforts
// (app/desktop_session.cpp), or the Windows window (app/win32_main.cpp).
class SessionPlatform {
  public:
    virtual ~SessionPlatform() = default;
    // The window's backend, made once the data folder is found; the session
    // plays in it and destroys it when the window has closed.
    virtual std::unique_ptr<kit::Backend> OpenWindow(const SessionWindow& window) = 0;
    // After the backend is gone: whatever lived beside it may go.
    virtual void WindowClosed() {}
};

// One window of the game as the options ask: played by the player (and
// recorded, with --record), or replayed from a key script (--replay: a file,
// or a kept run by its rank); with a state trace on request (--trace). The
// rounds the player plays to their end are kept when they rank among the
// ten best (unless --no-settings), and the session's first goes to the
// score board chosen (--board, or the settings file's). Returns the exit
// status: 0 when the window closes, 1 when the game cannot start, 2 when a
// file named on the command line cannot be read or written (said in one
// line first). `chosen`: the recording of a kept run the player chose in
// the window to watch, or "".
int RunSessionWindow(const PlayOptions& options, SessionPlatform& platform, std::string& chosen);

// The options, after the program's name, that watch the kept run at `path`
// chosen in the window as `doromoka --replay PATH` does, with the window's
// language and display options: what each system's session starts the
// program afresh with.
std::vector<std::string> WatchArguments(const PlayOptions& options, const std::string& language,
                                        const std::string& path);

// The desktop's session (app/desktop_session.cpp): RunSessionWindow in the
// SDL window, and a kept run chosen at the title then watched in a new
// window. `language`: the language the game's texts are in, for the kit's
// own screens (the pause screen).
int RunPlaySession(const PlayOptions& options, const std::string& language);
