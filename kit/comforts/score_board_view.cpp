/*
 * ScoreBoardView opens the table of kept runs at the title and lays the board's notices over the
 * picture. AskTable records a request, and the later HoldTable consumes it and runs the table's
 * loop. In that loop Press moves the selection or writes the chosen rank into the board.
 * WithNotices shows the round's notice and the board's answer for a while after each of their
 * serials changes. With no board, nothing opens and pictures pass through unchanged.
 */
#include "kit/comforts/score_board_view.h"

#include "kit/monotonic_clock.h"

namespace kit {

bool ScoreBoardView::AskTable(bool paused) {
    // The table is refused away from the title, while paused, during a replay, or when it is
    // already open.
    if (!AtTitle() || paused || replay_ || open_) {
        return false;
    }
    wanted_ = true;
    return true;
}

void ScoreBoardView::Press(TableInput input) {
    if (!open_ || board_ == nullptr) {
        return;
    }
    const int count = static_cast<int>(board_->rows.size());
    switch (input) {
        case TableInput::kUp:
            if (selected_ > 0) {
                --selected_;
            }
            break;
        case TableInput::kDown:
            // The selection stays within 0..count-1; with no rows it stays at 0.
            if (selected_ + 1 < count) {
                ++selected_;
            }
            break;
        case TableInput::kPick:
            // With no rows, picking does nothing and the table stays open. Otherwise the rank is
            // 1-based: selected_ 0 gives chosen 1.
            if (count > 0) {
                board_->chosen = selected_ + 1;
                open_ = false;
            }
            break;
        case TableInput::kBack:
            open_ = false;
            break;
        case TableInput::kOther:
            break;
    }
}

bool ScoreBoardView::HoldTable(ScreenOverlay& overlay, PlayerControls& controls,
                               const PixelBuffer& back, const char* watchKey,
                               const PlayerControls::ShowFn& show,
                               const PlayerControls::PollFn& poll, PauseWatcher* watcher) {
    // The request is consumed even when refused, so a stale request cannot open the table later.
    const bool wanted = wanted_;
    wanted_ = false;
    if (!wanted || controls.QuitWanted() || board_ == nullptr) {
        return false;
    }
    open_ = true;
    // Each opening starts at the best row.
    selected_ = 0;
    overlay.BeginPause(back);
    for (int tick = 0; open_ && !controls.QuitWanted(); ++tick) {
        show(overlay.ScoreTable(board_->rows, selected_, watchKey));
        if (watcher != nullptr) {
            watcher->WhilePaused(tick);
        }
        SleepUntilNs(MonotonicNs() + PlayerControls::kPauseTickNs);
        if (!poll()) {
            break;
        }
    }
    open_ = false;
    controls.Resumed();  // Z and Esc stay up for the game until let go
    return true;
}

const PixelBuffer& ScoreBoardView::WithNotices(ScreenOverlay& overlay, const PixelBuffer& picture) {
    if (board_ == nullptr) {
        return picture;
    }
    const std::int64_t now = MonotonicNs();
    const PixelBuffer* shown = &picture;
    // A changed serial restarts the timer, so the same text posted under a new serial shows again.
    // Example: a serial going from 3 to 4 at time t shows the notice until t + kNoticeNs.
    if (board_->noticeSerial != noticeSerial_) {
        noticeSerial_ = board_->noticeSerial;
        noticeUntil_ = now + kNoticeNs;
    }
    if (now < noticeUntil_) {
        shown = &overlay.WithNotice(*shown, board_->notice.c_str());
    }
    if (board_->boardAnswerSerial != boardAnswerSerial_) {
        boardAnswerSerial_ = board_->boardAnswerSerial;
        boardAnswerUntil_ = now + kBoardAnswerNs;
    }
    // The board's answer is drawn after the notice, over it.
    if (now < boardAnswerUntil_) {
        shown = &overlay.WithBoardAnswer(*shown, board_->boardAnswer.c_str());
    }
    return *shown;
}

}  // namespace kit
