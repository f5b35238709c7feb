#include "app/board_sender.h"

#include <curl/curl.h>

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

// An answer larger than this is no board's.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

struct Transfer {
    std::string answer;
    const std::atomic<bool>* giveUp = nullptr;
};

std::size_t Collect(char* bytes, std::size_t size, std::size_t count, void* data) {
    auto* transfer = static_cast<Transfer*>(data);
    const std::size_t length = size * count;
    if (transfer->answer.size() + length > kMaxAnswerBytes) {
        return 0;  // ends the transfer with a write error
    }
    transfer->answer.append(bytes, length);
    return length;
}

// Called by curl about once a second at least, and more often while data
// moves: a non-zero answer ends the transfer.
int Progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(data)->giveUp->load() ? 1 : 0;
}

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
    // Before any other thread: curl's global set-up is not thread-safe.
    curl_global_init(CURL_GLOBAL_DEFAULT);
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
    curl_global_cleanup();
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
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
    const std::string agent = std::string("doromoka/") + DOROMOKA_VERSION;
    Transfer transfer;
    transfer.giveUp = &giveUp_;
    char failure[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    if (curl && headers) {
        CURL* handle = curl.get();
        curl_easy_setopt(handle, CURLOPT_URL, runs_.c_str());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // no alarms in a threaded program
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, kSendSeconds);
        curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, failure);
        code = curl_easy_perform(handle);
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    }
    const std::string board = kit::Excerpt(shown_);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        // No window is left to tell.
        std::fprintf(stderr,
                     "doromoka: board: could not send the run to %s: the game closed before the "
                     "board answered\n",
                     board.c_str());
        return;
    }
    Outcome outcome;
    if (code != CURLE_OK) {
        outcome = {Tr(kUnreachable),
                   std::string(failure[0] != '\0' ? failure : curl_easy_strerror(code)) + " (" +
                       board + ")"};
    } else {
        outcome = DescribeAnswer(status, transfer.answer, board);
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
