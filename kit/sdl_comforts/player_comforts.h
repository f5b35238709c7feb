// What a player expects around the game itself, in the desktop's window:
// the player's commands as every window carries them out
// (kit/comforts/player_controls.h) from SDL's events, gamepads merged into
// the keys, the table of kept runs and the notices about the round just
// ended. The game's picture, keys and course see nothing of it but the
// pad's keys and the Z of Enter and Space.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "kit/comforts/comfort_listeners.h"
#include "kit/comforts/player_controls.h"
#include "kit/comforts/score_board.h"
#include "kit/comforts/score_board_view.h"
#include "kit/go_on.h"
#include "kit/player_settings.h"
#include "kit/sdl/window.h"
#include "kit/sdl_comforts/gamepads.h"
#include "kit/sdl_comforts/player_commands.h"
#include "kit/sdl_comforts/volume.h"
#include "kit/sdl_comforts/window_overlay.h"

namespace kit {

class PlayerComforts : public EventListener {
  public:
    // How often the pause screen is shown and the events looked at.
    static constexpr std::int64_t kPauseTickNs = PlayerControls::kPauseTickNs;
    // How long the volume indicator stays after a change.
    static constexpr std::int64_t kIndicatorNs = PlayerControls::kIndicatorNs;
    // How long a notice about the round just ended stays.
    static constexpr std::int64_t kNoticeNs = ScoreBoardView::kNoticeNs;
    // The board's answer stays longer: it may come late, and is read once.
    static constexpr std::int64_t kBoardAnswerNs = ScoreBoardView::kBoardAnswerNs;

    PlayerComforts(const PlayerSettings& settings, SettingsListener* listener,
                   PauseWatcher* watcher);
    PlayerComforts(const PlayerComforts&) = delete;
    PlayerComforts& operator=(const PlayerComforts&) = delete;
    ~PlayerComforts() override { Stop(); }

    // Opens the pads and sets the volume (`sound`: the audio device is open).
    // Pictures are `width` x `height`.
    void Start(int width, int height, bool sound);
    void Stop();

    // Every event the window sees.
    void OnEvent(const SDL_Event& event) override;
    // The player asked to quit.
    bool QuitWanted() const { return controls_.QuitWanted(); }

    // What the window shows for `back`, the game's picture.
    const PixelBuffer& Shown(const PixelBuffer& back);

    using ShowFn = std::function<void(const PixelBuffer&)>;
    // Handles the window's pending events; false once it is closed.
    using PollFn = std::function<bool()>;
    // When the player has asked for a pause: pauses every sound, then shows
    // the pause screen over `back` and handles events until the player
    // resumes or quits or the window closes. Returns whether it paused.
    bool HoldWhilePaused(const PixelBuffer& back, const ShowFn& show, const PollFn& poll);

    // The kept runs the window shows (not owned; nullptr: none). At the
    // title, S opens their table, which holds the program as a pause does:
    // the arrow keys choose a run, Z (or a pad's south button) picks it to
    // watch (`board->chosen`), Esc goes back.
    void SetScoreBoard(ScoreBoard* board) { table_.SetBoard(board); }
    // Makes the overlay's texts and the score board's words ready to draw
    // (after Start, the overlay texts and the score board are set).
    void PrepareTexts();
    // When the player has asked for the table: shows it over `back` and
    // handles events until the player picks a run or goes back or the
    // window closes. Returns whether it showed.
    bool HoldWhileTable(const PixelBuffer& back, const ShowFn& show, const PollFn& poll);
    bool TableOpen() const { return table_.Open(); }

    // Adds what the pads hold (and outside the round Enter and Space, as Z)
    // to the 256 key bytes read for the game and keeps presses made during
    // a pause from reaching it.
    void MergeKeys(char* keys);
    // What Z does now, as the game says after each pass.
    void SetZRole(ZRole role);

    // A replay is watched (the pause screen lists the viewing's keys), or
    // no longer.
    void SetReplay(bool replay) {
        replay_ = replay;
        table_.SetReplay(replay);
    }
    // The player takes over from a replay's script: keys held now stay up
    // for the game until they are let go, as after a pause.
    void TakeOver() {
        controls_.Resumed();
        pads_.ForgetTaps();
    }

    bool Paused() const { return controls_.Paused(); }
    int PadCount() const { return pads_.Count(); }
    const PlayerSettings& Settings() const { return controls_.Settings(); }
    // The display's settings as the player has just set them.
    void DisplayChanged(bool fullscreen, bool pixelPerfect) {
        controls_.DisplayChanged(fullscreen, pixelPerfect);
    }
    // How much of the prompt to go on shows now (0..255), and its text.
    int PromptOpacity() const;
    std::string PromptText() const;

  private:
    ControlNames Names() const;

    PlayerControls controls_;
    PauseWatcher* watcher_;
    bool started_ = false;
    MixerSoundControls sound_;
    bool replay_ = false;
    ScoreBoardView table_;

    Gamepads pads_;
    WindowOverlay overlay_;
};

}  // namespace kit
