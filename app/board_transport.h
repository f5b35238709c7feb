// How a run goes to a score board over HTTP: one POST of a JSON body,
// through libcurl on Linux (board_transport_curl.cpp) and WinHTTP on
// Windows (board_transport_winhttp.cpp), each bounded in time and in the
// size of the answer it holds.
#pragma once

#include <atomic>
#include <string>

struct BoardReply {
    enum class End {
        kAnswered,  // an HTTP answer came: `status` and `body`
        kFailed,    // none came: `failure` says why
        kGaveUp,    // the game closed before it came
    };
    End end = End::kFailed;
    long status = 0;
    std::string body;
    std::string failure;
};

class BoardTransport {
  public:
    // At most this long to connect, this long for the whole send, and this
    // much of an answer (a larger one is no board's: a failure).
    static constexpr long kConnectSeconds = 10;
    static constexpr long kSendSeconds = 60;
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    // Made before any thread sends: the libraries' global set-up.
    BoardTransport();
    ~BoardTransport();
    BoardTransport(const BoardTransport&) = delete;
    BoardTransport& operator=(const BoardTransport&) = delete;

    // Posts `body` as application/json to `url` (an http:// or https://
    // address) under the game's user agent. `giveUp` becoming true ends the
    // send within about a second.
    BoardReply PostJson(const std::string& url, const std::string& body,
                        const std::atomic<bool>& giveUp);

  private:
    void* session_ = nullptr;  // the system's session handle, where it has one
};
