// The player's comforts in the Windows window, as the desktop's window has
// them (kit/comforts): the pause screen over the dimmed last picture (Esc,
// a pad's Start, or the window losing the focus), quitting from it (Q or a
// pad's Back), the master volume and mute with their indicator (minus,
// plus, M; a pad's shoulders in the pause screen), the HUD's outline (O),
// XInput pads, outside the round Enter and Space as Z with the prompt
// where nothing says how to go on, and the kept runs: their table at the
// title (S) and the notices about the round just ended and the score
// board's answer (kit/comforts/score_board_view.h). Every change of a
// setting is told to the settings' listener. The game's program makes it and hands it to the
// window (MakeWindowBackend); it never draws into the back buffer.
#pragma once

#include <functional>
#include <string>

#include "kit/comforts/player_controls.h"
#include "kit/comforts/score_board.h"
#include "kit/comforts/score_board_view.h"
#include "kit/comforts/screen_overlay.h"
#include "kit/go_on.h"
#include "kit/overlay_texts.h"
#include "kit/player_settings.h"
#include "kit/sound_controls.h"
#include "kit/win32/shipped_faces.h"
#include "kit/win32/xinput_pads.h"

namespace kit {

class WindowComforts {
  public:
    using ShowFn = PlayerControls::ShowFn;
    using PollFn = PlayerControls::PollFn;

    explicit WindowComforts(const ComfortSettings& options);
    ~WindowComforts() { Stop(); }
    WindowComforts(const WindowComforts&) = delete;
    WindowComforts& operator=(const WindowComforts&) = delete;

    // The kept runs the window shows (not owned; nullptr: none), set
    // before Start; `replay`: a replay is watched, and S opens no table.
    void SetScoreBoard(ScoreBoard* board, bool replay) {
        table_.SetBoard(board);
        table_.SetReplay(replay);
    }

    // The window is open; pictures are `width` x `height`; `sound` (not
    // owned; nullptr or not Playing: none) is the window's sound, whose
    // volume and pause the comforts steer.
    void Start(int width, int height, SoundControls* sound);
    void Stop();

    // A key went down: `virtualKey` is what it reads in the player's
    // layout, `repeated` whether it is held down and repeating.
    void KeyDown(unsigned virtualKey, bool repeated);
    void FocusLost() { controls_.Run(CommandOf(PlayerInput::kFocusLost, controls_.Paused())); }
    bool QuitWanted() const { return controls_.QuitWanted(); }
    // The player has just changed the display's settings (F10, F11).
    void DisplayChanged(bool fullscreen, bool pixelPerfect) {
        controls_.DisplayChanged(fullscreen, pixelPerfect);
    }
    const PlayerSettings& Settings() const { return controls_.Settings(); }

    // Reads the pads, once a pass.
    void PollPads();
    // When the player has asked for a pause: shows the pause screen over
    // `back` and handles events until the player resumes or quits or the
    // window closes; then, when the player has asked for the table of kept
    // runs, the same with the table until the player picks a run to watch
    // (the board's `chosen`) or goes back. Returns whether it held.
    bool Hold(const PixelBuffer& back, const ShowFn& show, const PollFn& poll);
    // What the window shows for `back`, the game's picture.
    const PixelBuffer& Shown(const PixelBuffer& back);

    // Adds what the pads hold (and outside the round Enter and Space, as
    // Z) to the 256 key bytes read for the game, and keeps presses made
    // during a pause from reaching it.
    void MergeKeys(char* keys);
    void SetZRole(ZRole role) { controls_.SetZRole(role); }

  private:
    ControlNames Names() const;
    std::string PromptText() const;
    void Pad(PlayerInput input, TableInput inTable);

    ComfortSettings options_;
    PlayerControls controls_;
    bool started_ = false;
    XInputPads pads_;
    ShippedFaces faces_;
    ScreenOverlay overlay_{faces_};
    ScoreBoardView table_;
    std::string punchKey_;  // the key in Z's place, as the layout reads it
};

}  // namespace kit
