/*
 * The libcurl side of BoardTransport: one blocking POST per call, on an easy handle made and freed
 * each time. Collect gathers the answer into a Transfer up to kMaxAnswerBytes, and Progress polls
 * the shared giveUp flag so the sender's destructor can cut a send short. What curl_easy_perform
 * returns picks the reply's end: aborted by the callback means given up, any other error is a
 * failure in curl's words, and success gives the collected body.
 */
#include <curl/curl.h>

#include <memory>

#include "app/board_transport.h"

namespace {

struct Transfer {
    std::string answer;
    const std::atomic<bool>* giveUp = nullptr;
};

std::size_t Collect(char* bytes, std::size_t size, std::size_t count, void* data) {
    auto* transfer = static_cast<Transfer*>(data);
    const std::size_t length = size * count;
    // Refusing a chunk that would pass the cap ends the send as kFailed rather than giving a
    // partial body: with 60,000 bytes held, a 16,384-byte chunk passes the 65,536 cap and is
    // refused.
    if (transfer->answer.size() + length > BoardTransport::kMaxAnswerBytes) {
        return 0;  // ends the transfer with a write error
    }
    transfer->answer.append(bytes, length);
    return length;
}

// Called by curl about once a second at least, and more often while data
// moves: a non-zero answer ends the transfer.
int Progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which PostJson maps to
    // kGaveUp.
    return static_cast<Transfer*>(data)->giveUp->load() ? 1 : 0;
}

}  // namespace

// curl's global set-up is not thread-safe: it is done here, before any
// thread sends.
BoardTransport::BoardTransport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

BoardTransport::~BoardTransport() {
    curl_global_cleanup();
}

BoardReply BoardTransport::PostJson(const std::string& url, const std::string& body,
                                    const std::atomic<bool>& giveUp) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
    const std::string agent = std::string("doromoka/") + DOROMOKA_VERSION;
    Transfer transfer;
    transfer.giveUp = &giveUp;
    // Zeroed so that an empty buffer shows curl wrote nothing, and curl_easy_strerror is used
    // instead.
    char failure[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_FAILED_INIT;
    BoardReply reply;
    // If either allocation failed, code stays CURLE_FAILED_INIT and the reply is a failure.
    if (curl && headers) {
        CURL* handle = curl.get();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // no alarms in a threaded program
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, kSendSeconds);
        curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        // curl keeps this pointer without copying, so body must outlive curl_easy_perform; it
        // does, being the caller's for the whole call.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        // Progress calls are off by default; without this, giveUp would never be checked.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, failure);
        code = curl_easy_perform(handle);
        // Read whatever the outcome; it stays 0 when no answer came.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        reply.end = BoardReply::End::kGaveUp;
    } else if (code != CURLE_OK) {
        reply.end = BoardReply::End::kFailed;
        reply.failure = failure[0] != '\0' ? failure : curl_easy_strerror(code);
    } else {
        reply.end = BoardReply::End::kAnswered;
        reply.body = std::move(transfer.answer);
    }
    return reply;
}
