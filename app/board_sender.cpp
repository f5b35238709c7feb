#include "app/board_sender.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/run_keeper.h"
#include "common/tr.h"
#include "kit/excerpt.h"
#include "kit/text_format.h"

namespace {

using nlohmann::json;

// The words of the board's answers, shown at the end of the round sent.
// TRANSLATORS: the board's answer to the round just sent, shown at its end
// at 20 pixels; %d: the rank, %s: the yen ("290,300 yen").
constexpr const char* kAccepted = N_("ボードに%d位で載った（%s）");
// TRANSLATORS: as above, for a round the board had already.
constexpr const char* kAlreadyThere = N_("もうボードに載っている（%d位、%s）");
constexpr const char* kUnreadable = N_("ボードの答えが読めなかった");
// TRANSLATORS: the board did not take the round; %s: its reason, as the
// board wrote it (in English).
constexpr const char* kRefused = N_("ボードに断られた：%s");
// TRANSLATORS: the round could not be sent: no board answered at the
// address (down, a closed port, no network).
constexpr const char* kUnreachable = N_("ボードに届かなかった");
// TRANSLATORS: a round after the session's first ended; the board scores
// only the first round of a recording.
constexpr const char* kLaterRound = N_("ボードに送れるのは起動して最初のラウンドだけ");

// What became of a run: the words the window shows (in the player's
// language), and what standard error adds to them.
struct Outcome {
    std::string words;
    std::string detail;
};

// The board's answer to a run.
Outcome DescribeAnswer(long status, const std::string& body, const std::string& board) {
    const json answer = json::parse(body, nullptr, false);
    char words[256];
    char detail[512];
    if (status == 200 || status == 201) {
        if (answer.is_discarded() || !answer.is_object() || !answer.contains("id")) {
            return {Tr(kUnreadable),
                    "the board at " + board + " answered something that is not a run"};
        }
        const std::string yen = YenText(answer.value("yen", 0));
        kit::FormatTextWith(words, sizeof words, Tr(status == 201 ? kAccepted : kAlreadyThere),
                            answer.value("rank", 0), yen.c_str());
        std::snprintf(detail, sizeof detail, "run %lld at %s, %s ending", answer.value("id", 0LL),
                      board.c_str(), answer.value("ending", std::string("?")).c_str());
        return {words, detail};
    }
    std::string reason = "no reason given";
    if (!answer.is_discarded() && answer.is_object() && answer.contains("error") &&
        answer["error"].is_string()) {
        reason = answer["error"].get<std::string>();
    }
    kit::FormatTextWith(words, sizeof words, Tr(kRefused), kit::Excerpt(reason, 80).c_str());
    return {words, std::to_string(status) + " from " + board};
}

}  // namespace

std::string BoardAnswerWords() {
    return std::string(Tr(kAccepted)) + Tr(kAlreadyThere) + Tr(kUnreadable) + Tr(kRefused) +
           Tr(kUnreachable) + Tr(kLaterRound);
}

const char* LaterRoundWords() {
    return Tr(kLaterRound);
}

BoardSender::BoardSender(std::string runs, std::string shown, std::string name)
    : runs_(std::move(runs)), shown_(std::move(shown)), name_(std::move(name)) {
    worker_ = std::thread(&BoardSender::Work, this);
}

BoardSender::~BoardSender() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
        const bool done = changed_.wait_for(lock, std::chrono::milliseconds(kExitWaitMs),
                                            [this] { return !busy_ && !waiting_; });
        if (!done) {
            giveUp_ = true;  // the transfer ends within about a second
        }
    }
    worker_.join();
}

void BoardSender::Send(std::string recording) {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(recording);
    changed_.notify_all();
}

bool BoardSender::Idle() {
    const std::lock_guard lock(mutex_);
    return !busy_ && !waiting_;
}

void BoardSender::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) {
            return;
        }
        const std::string recording = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        Post(recording);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void BoardSender::Post(const std::string& recording) {
    const std::string body = json{{"name", name_}, {"keys", recording}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
    const BoardReply reply = transport_.PostJson(runs_, body, giveUp_);
    const std::string board = kit::Excerpt(shown_);
    if (reply.end == BoardReply::End::kGaveUp) {
        // No window is left to tell.
        std::fprintf(stderr,
                     "doromoka: board: could not send the run to %s: the game closed before the "
                     "board answered\n",
                     board.c_str());
        return;
    }
    Outcome outcome;
    if (reply.end == BoardReply::End::kFailed) {
        outcome = {Tr(kUnreachable), reply.failure + " (" + board + ")"};
    } else {
        outcome = DescribeAnswer(reply.status, reply.body, board);
    }
    std::fprintf(stderr, "doromoka: board: %s: %s\n", outcome.words.c_str(),
                 outcome.detail.c_str());
    const std::lock_guard lock(mutex_);
    answer_ = std::move(outcome.words);
}

std::optional<std::string> BoardSender::TakeAnswer() {
    const std::lock_guard lock(mutex_);
    std::optional<std::string> answer = std::move(answer_);
    answer_.reset();
    return answer;
}
