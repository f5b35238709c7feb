// What every window shows of the kept runs (kit/comforts/score_board.h),
// whatever reads its keys and pads: at the title, S opens their table over
// the dimmed picture, which holds the program as a pause does (the arrow
// keys choose a run, Z or a pad's south button picks it to watch, Esc goes
// back); and for a while after each change, the notice about the round
// just ended and the score board's answer, over the game's picture.
#pragma once

#include <cstdint>
#include <string>

#include "kit/comforts/comfort_listeners.h"
#include "kit/comforts/player_controls.h"
#include "kit/comforts/score_board.h"
#include "kit/comforts/screen_overlay.h"
#include "kit/raster/pixel_buffer.h"

namespace kit {

// What a key or a pad's button does in the open table.
enum class TableInput { kOther, kUp, kDown, kPick, kBack };

class ScoreBoardView {
  public:
    // How long a notice about the round just ended stays.
    static constexpr std::int64_t kNoticeNs = 5000000000;
    // The board's answer stays longer: it may come late, and is read once.
    static constexpr std::int64_t kBoardAnswerNs = 12000000000;

    // The kept runs shown (not owned; nullptr: none).
    void SetBoard(ScoreBoard* board) { board_ = board; }
    // A replay is watched (S opens no table), or no longer.
    void SetReplay(bool replay) { replay_ = replay; }
    ScoreBoard* Board() const { return board_; }
    bool Replay() const { return replay_; }
    bool AtTitle() const { return board_ != nullptr && board_->atTitle; }
    // The pause screen's line on the best take, or "".
    std::string Best() const { return board_ != nullptr ? board_->best : ""; }
    // What the program may put in the notices and the table, for the
    // overlay to prepare.
    const char* Words() const { return board_ != nullptr ? board_->words.c_str() : ""; }

    // The player pressed S (by what it reads; `paused`: the pause screen
    // shows): returns whether that opens the table, at the title outside a
    // replay. The table then opens at the next HoldTable.
    bool AskTable(bool paused);
    // A key or a pad's button pressed while the table is open.
    void Press(TableInput input);
    bool Open() const { return open_; }

    // When the table is wanted: shows it over `back` dimmed (its lit row's
    // key to watch, `watchKey`), handles events every kPauseTickNs until
    // the player picks a run or goes back or quits or the window closes
    // (`watcher`, if any, told at each look). Keys held at its end stay up
    // for the game until let go. Returns whether it showed.
    bool HoldTable(ScreenOverlay& overlay, PlayerControls& controls, const PixelBuffer& back,
                   const char* watchKey, const PlayerControls::ShowFn& show,
                   const PlayerControls::PollFn& poll, PauseWatcher* watcher = nullptr);

    // `picture` with the notice and the board's answer over it, each for a
    // while after it changed.
    const PixelBuffer& WithNotices(ScreenOverlay& overlay, const PixelBuffer& picture);

  private:
    ScoreBoard* board_ = nullptr;
    bool replay_ = false;
    bool wanted_ = false;
    bool open_ = false;
    int selected_ = 0;  // the table's lit row
    int noticeSerial_ = 0;
    std::int64_t noticeUntil_ = 0;
    int boardAnswerSerial_ = 0;
    std::int64_t boardAnswerUntil_ = 0;
};

}  // namespace kit
