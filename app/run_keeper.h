#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/kept_runs.h"
#include "app/kept_runs_store.h"
#include "app/kept_runs_writer.h"
#include "kit/comforts/score_board.h"
#include "program/program.h"
#include "replay/round_end.h"
#include "replay/session_recording.h"

class SceneMgr;

// A round played in the window to its end (the switch to an ending).
struct FinishedRound {
    int yen = 0;
    bool good = false;  // the good ending
    std::string date;   // local, as the table of kept runs writes it
    // The key script that replays the session from its start up to the
    // round's end; empty when the session was too long to hold.
    std::string script;
    // No round (a replay's included) ended before it in this session: its
    // recording's first round is this one, which is what a score board
    // scores.
    bool first = false;
};

// Records the session in memory and keeps each round the player plays to
// its end when it ranks among the ten best (a replay's rounds are not the
// player's), and shows the kept runs in the window (kit::ScoreBoard). The
// runs are written in the background (KeptRunsWriter); the table shows a
// new one once it is written, and the title waits for that.
class RunKeeper {
  public:
    // `folder`: where runs are kept; "" keeps and reads nothing. `seed`: the
    // session's. `replaying`: the session starts by watching a replay.
    RunKeeper(const std::string& folder, std::uint32_t seed, bool replaying);

    kit::ScoreBoard& Board() { return board_; }

    // The 256 key bytes each pass has read.
    void AfterKeys(const PassKeys& keys) { recording_.Record(keys.scriptKeys); }
    // The player took over at the end of a replay: the rounds from now on
    // are the player's.
    void PlayerTookOver() { replaying_ = false; }
    // A pass has run.
    void AfterPass(const SceneMgr& scenes);

    // The last round played to its end in this session, for whoever sends
    // runs on; empty while none.
    const std::optional<FinishedRound>& LastRound() const { return last_; }
    // How many of the player's rounds have ended so far: a change says
    // LastRound() is a new one.
    int RoundsFinished() const { return finished_; }
    // Waits until every run handed over is written.
    void FinishWriting() {
        if (writer_) {
            writer_->Finish();
        }
    }
    // The recording of the run kept at `rank` (1, 2, ...), or "".
    std::string RecordingOf(int rank) const;
    // Shows `words`, the score board's answer to the round sent to it (or
    // why it did not go there), over the picture for a while.
    void ShowBoardAnswer(std::string words) {
        board_.boardAnswer = std::move(words);
        ++board_.boardAnswerSerial;
    }

  private:
    void RoundEnded(bool good);
    // Takes what the writer has kept since: the table and the notice.
    void TakeKept();
    void ShowTable();

    std::optional<KeptRunsStore> store_;
    std::vector<KeptRun> table_;
    SessionRecording recording_;
    kit::ScoreBoard board_;
    RoundEndWatch rounds_;
    bool replaying_;
    bool roundIsPlayers_ = false;
    bool tooLongSaid_ = false;
    bool anyRoundEnded_ = false;
    int finished_ = 0;
    std::optional<FinishedRound> last_;
    // Last: it is gone first, having written every run handed over.
    std::optional<KeptRunsWriter> writer_;
};

// The words of a kept run, in the player's language.
std::string YenText(int yen);       // "213400円", "213,400 yen"
const char* EndingText(bool good);  // "グッドエンド"
