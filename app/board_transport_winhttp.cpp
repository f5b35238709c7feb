// BoardTransport on Windows: WinHTTP (winhttp.dll, part of Windows), in its
// synchronous mode. WinHTTP bounds each step (the name, the connection, the
// send, the answer) but not the whole, and a blocking step cannot be relied
// on to end when its handle is closed (Wine's does not): the exchange runs
// on a thread of its own, which the sender waits for until the whole send's
// time is over or the game closes, and then leaves to end by itself (its
// steps' own time, or the process's end).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/board_transport.h"
#include "app/winhttp_url.h"
#include "kit/utf8_path.h"

namespace {

std::string Reason(DWORD code) {
    switch (code) {
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "could not connect to the board";
        case ERROR_WINHTTP_TIMEOUT:
            return "the board did not answer in time";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "could not resolve the board's host name";
        case ERROR_WINHTTP_SECURE_FAILURE:
            return "the secure connection failed (the board's certificate?)";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "the connection to the board was lost";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "the board's answer is not HTTP";
        default:
            return "WinHTTP error " + std::to_string(code);
    }
}

BoardReply Failed(std::string why) {
    BoardReply reply;
    reply.end = BoardReply::End::kFailed;
    reply.failure = std::move(why);
    return reply;
}

// One send, shared by the thread that makes it and the sender that waits.
struct Exchange {
    HINTERNET session = nullptr;
    std::string url;
    std::string body;
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    BoardReply reply;
};

// Sends, then answers, in WinHTTP's steps.
BoardReply Post(HINTERNET session, const std::string& url, const std::string& body) {
    const std::wstring wide = kit::WideFromUtf8(url);
    URL_COMPONENTS parts;
    if (!CrackUrl(wide, parts)) {
        return Failed("not an address: " + url);
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    const std::unique_ptr<void, decltype(&WinHttpCloseHandle)> connection(
        WinHttpConnect(session, host.c_str(), parts.nPort, 0), &WinHttpCloseHandle);
    if (connection == nullptr) {
        return Failed(Reason(GetLastError()));
    }
    const std::unique_ptr<void, decltype(&WinHttpCloseHandle)> request(
        WinHttpOpenRequest(connection.get(), L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES,
                           parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0),
        &WinHttpCloseHandle);
    if (request == nullptr) {
        return Failed(Reason(GetLastError()));
    }
    const int connectMs = static_cast<int>(BoardTransport::kConnectSeconds * 1000);
    const int sendMs = static_cast<int>(BoardTransport::kSendSeconds * 1000);
    WinHttpSetTimeouts(request.get(), connectMs, connectMs, sendMs, sendMs);
    // As the desktop's sender: an answer is the board's own, never a
    // redirection followed elsewhere.
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                     sizeof noRedirects);
    const DWORD length = static_cast<DWORD>(body.size());
    if (!WinHttpSendRequest(request.get(), L"Content-Type: application/json\r\n",
                            static_cast<DWORD>(-1), const_cast<char*>(body.data()), length, length,
                            0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return Failed(Reason(GetLastError()));
    }
    BoardReply reply;
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return Failed(Reason(GetLastError()));
    }
    reply.status = static_cast<long>(status);
    char chunk[16 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), chunk, sizeof chunk, &read)) {
            return Failed(Reason(GetLastError()));
        }
        if (read == 0) {
            break;
        }
        if (reply.body.size() + read > BoardTransport::kMaxAnswerBytes) {
            return Failed("the answer is larger than " +
                          std::to_string(BoardTransport::kMaxAnswerBytes / 1024) + " KiB");
        }
        reply.body.append(chunk, read);
    }
    reply.end = BoardReply::End::kAnswered;
    return reply;
}

// Sends left to end by themselves: the session stays open for them.
std::atomic<int> leftRunning{0};

}  // namespace

BoardTransport::BoardTransport() {
    const std::wstring agent = L"doromoka/" + kit::WideFromUtf8(DOROMOKA_VERSION);
    session_ = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0);
}

BoardTransport::~BoardTransport() {
    if (session_ != nullptr && leftRunning == 0) {
        WinHttpCloseHandle(session_);
    }
}

BoardReply BoardTransport::PostJson(const std::string& url, const std::string& body,
                                    const std::atomic<bool>& giveUp) {
    if (session_ == nullptr) {
        return Failed("WinHTTP is not available");
    }
    const auto exchange = std::make_shared<Exchange>();
    exchange->session = session_;
    exchange->url = url;
    exchange->body = body;
    std::thread([exchange] {
        BoardReply reply = Post(exchange->session, exchange->url, exchange->body);
        const std::lock_guard lock(exchange->mutex);
        exchange->reply = std::move(reply);
        exchange->done = true;
        exchange->changed.notify_all();
    }).detach();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSendSeconds);
    std::unique_lock lock(exchange->mutex);
    while (!exchange->done) {
        if (giveUp.load()) {
            ++leftRunning;
            BoardReply reply;
            reply.end = BoardReply::End::kGaveUp;
            return reply;
        }
        if (std::chrono::steady_clock::now() >= end) {
            ++leftRunning;
            return Failed("no answer within " + std::to_string(kSendSeconds) + " seconds");
        }
        exchange->changed.wait_for(lock, std::chrono::milliseconds(100));
    }
    return exchange->reply;
}
