// Sends a finished round's recording to a score board, in the background:
// a worker thread of its own posts it, so the frame loop never waits on
// the network. Each send ends in a few words for the window, in the
// player's language: the board's answer (rank and yen), or why the run
// could not go there; standard error gets the same words with the details.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/board_transport.h"

// Every word BoardSender's answers may hold besides the board's reason and
// the numbers, for the window to prepare.
std::string BoardAnswerWords();
// What the window says of a round after the session's first: not sent.
const char* LaterRoundWords();

class BoardSender {
  public:
    // How long the program's end waits for a send in flight before giving
    // it up (a send itself is bounded by BoardTransport).
    static constexpr int kExitWaitMs = 3000;

    // `runs`: the board's address for runs (BoardRunsAddress); `shown`: the
    // address as the player gave it, for messages; `name`: the player's.
    BoardSender(std::string runs, std::string shown, std::string name);
    // Waits up to kExitWaitMs for a send in flight, then gives it up (one
    // line) and returns promptly.
    ~BoardSender();
    BoardSender(const BoardSender&) = delete;
    BoardSender& operator=(const BoardSender&) = delete;

    // Hands over a finished round's recording (the key script from the
    // session's start); returns at once. A round handed over while another
    // is still waiting replaces it.
    void Send(std::string recording);
    // Whether nothing is waiting to be sent or on its way.
    bool Idle();
    // The words of the last send's end, once; nothing while none is new.
    std::optional<std::string> TakeAnswer();

  private:
    void Work();
    void Post(const std::string& recording);

    BoardTransport transport_;  // first: made before the worker starts
    const std::string runs_;
    const std::string shown_;
    const std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> waiting_;
    std::optional<std::string> answer_;
    bool busy_ = false;
    bool stopping_ = false;
    std::atomic<bool> giveUp_{false};
    std::thread worker_;
};
