#include "app/board_sender.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "kit/excerpt.h"

namespace {

using nlohmann::json;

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

// The board's answer to a run, as one line; `accepted` when it took it.
std::string DescribeAnswer(long status, const std::string& body, bool& accepted) {
    const json answer = json::parse(body, nullptr, false);
    accepted = false;
    if (status == 200 || status == 201) {
        if (answer.is_discarded() || !answer.is_object() || !answer.contains("id")) {
            return "the board answered something that is not a run";
        }
        accepted = true;
        char line[256];
        std::snprintf(line, sizeof line, "%s run %lld: %d yen, %s ending, rank %d",
                      status == 201 ? "accepted as" : "already on the board as",
                      answer.value("id", 0LL), answer.value("yen", 0),
                      answer.value("ending", std::string("?")).c_str(), answer.value("rank", 0));
        return line;
    }
    std::string reason = "no reason given";
    if (!answer.is_discarded() && answer.is_object() && answer.contains("error") &&
        answer["error"].is_string()) {
        reason = answer["error"].get<std::string>();
    }
    return "refused (" + std::to_string(status) + "): " + kit::Excerpt(reason, 200);
}

}  // namespace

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
    std::string said;
    bool accepted = false;
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        said = "the game closed before the board answered";
    } else if (code != CURLE_OK) {
        said = failure[0] != '\0' ? failure : curl_easy_strerror(code);
    } else {
        said = DescribeAnswer(status, transfer.answer, accepted);
    }
    if (accepted) {
        std::fprintf(stderr, "doromoka: board: the run went to %s: %s\n",
                     kit::Excerpt(shown_).c_str(), said.c_str());
    } else {
        std::fprintf(stderr, "doromoka: board: could not send the run to %s: %s\n",
                     kit::Excerpt(shown_).c_str(), said.c_str());
    }
}
