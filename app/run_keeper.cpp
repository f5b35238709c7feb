#include "app/run_keeper.h"

#include <cstdio>

#include "common/tr.h"
#include "game/money_taken.h"
#include "kit/text_format.h"
#include "program/scene_mgr.h"

std::string YenText(int yen) {
    char text[64];
    // TRANSLATORS: an amount of yen, written as the HUD and the endings write
    // it: the game's own texts have the plain number (290300円); write %'d to
    // group its digits with commas (290,300) as those translations do.
    kit::FormatTextWith(text, sizeof text, Tr("%d円"), yen);
    return text;
}

const char* EndingText(bool good) {
    return good ? Tr("グッドエンド") : Tr("バッドエンド");
}

RunKeeper::RunKeeper(const std::string& folder, std::uint32_t seed, bool replaying)
    : recording_(seed), replaying_(replaying) {
    if (!folder.empty()) {
        store_.emplace(folder);
        table_ = store_->Load();
        writer_.emplace(folder);
    }
    ShowTable();
    // What the notice and the table may show, for the window to prepare.
    board_.words = std::string(Tr("新記録！")) + Tr("記録の%d位に入った！") + YenText(1234567) +
                   EndingText(true) + EndingText(false) + Tr("最高記録　%s（%s）") + "-: ";
}

void RunKeeper::AfterPass(const SceneMgr& scenes) {
    const SceneId now = scenes.CurrentId();
    switch (rounds_.After(now)) {
        case RoundEndWatch::Change::kRoundStarted:
            roundIsPlayers_ = !replaying_;
            break;
        case RoundEndWatch::Change::kRoundEnded:
            if (roundIsPlayers_) {
                RoundEnded(now == SceneId::Result);
            }
            anyRoundEnded_ = true;
            break;
        case RoundEndWatch::Change::kNone:
            break;
    }
    if (writer_ && now == SceneId::Start) {
        writer_->Finish();  // the title's table shows the runs just ended
    }
    if (writer_ && now != SceneId::Game) {
        TakeKept();  // outside the round, where the table may allocate
    }
    if (now != SceneId::Game) {
        recording_.MakeRoom();  // between rounds: the next one records without allocating
    }
    board_.atTitle = now == SceneId::Start;
}

void RunKeeper::RoundEnded(bool good) {
    FinishedRound round;
    round.yen = moneyTaken;
    round.good = good;
    round.date = LocalDateNow();
    round.first = !anyRoundEnded_;
    if (recording_.Whole()) {
        round.script = recording_.Script();
    } else if (!tooLongSaid_) {
        tooLongSaid_ = true;
        std::fprintf(stderr, "doromoka: this session is too long to keep its runs\n");
    }
    if (writer_ && !round.script.empty()) {
        writer_->Keep(KeptRun{.yen = round.yen,
                              .good = good,
                              .date = round.date,
                              .version = DOROMOKA_VERSION,
                              .recording = ""},
                      round.script);
    }
    last_ = std::move(round);
    ++finished_;
}

void RunKeeper::TakeKept() {
    while (std::optional<KeptRunsWriter::Outcome> kept = writer_->Take()) {
        table_ = std::move(kept->table);
        if (kept->rank > 0) {
            char notice[128];
            if (kept->rank == 1) {
                std::snprintf(notice, sizeof notice, "%s", Tr("新記録！"));
            } else {
                // TRANSLATORS: shown when a round's take enters the table of
                // the ten best; %d: its rank.
                std::snprintf(notice, sizeof notice, Tr("記録の%d位に入った！"), kept->rank);
            }
            board_.notice = notice;
            ++board_.noticeSerial;
        }
        ShowTable();
    }
}

void RunKeeper::ShowTable() {
    board_.rows.clear();
    for (const KeptRun& run : table_) {
        board_.rows.push_back({YenText(run.yen), EndingText(run.good), run.date});
    }
    board_.best.clear();
    if (!table_.empty()) {
        char best[128];
        // TRANSLATORS: the pause screen's line on the best take kept; %s: the
        // yen ("213,400 yen"), then the ending.
        std::snprintf(best, sizeof best, Tr("最高記録　%s（%s）"), YenText(table_[0].yen).c_str(),
                      EndingText(table_[0].good));
        board_.best = best;
    }
}

std::string RunKeeper::RecordingOf(int rank) const {
    if (!store_ || rank < 1 || rank > static_cast<int>(table_.size())) {
        return "";
    }
    return store_->PathOf(table_[static_cast<std::size_t>(rank - 1)]);
}
