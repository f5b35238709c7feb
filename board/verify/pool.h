#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/verify/verdict.h"

// A small pool of verifier processes (see worker.h), each replaying one
// recording at a time, with a bounded queue in front of them. A worker that
// dies or overruns its time is replaced; the recording it held is answered
// kFailed, never retried (it may be what killed it).
class VerifierPool {
  public:
    struct Options {
        std::string program;  // the board's own executable, run with --worker
        int workers = 1;
        std::size_t queueLimit = 2;            // recordings waiting for a free worker
        int secondsInQueue = 10;               // the longest one waits for a worker
        int secondsPerRun = 30;                // wall-clock time one replay may take
        std::size_t memoryBytes = 512u << 20;  // address space of a worker (0: no limit)
    };
    enum class Outcome { kDone, kBusy, kFailed };
    struct Result {
        Outcome outcome = Outcome::kFailed;
        Verdict verdict;
    };

    explicit VerifierPool(Options options);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // Replays `keys` on the next free worker and waits for its verdict;
    // kBusy at once when the queue is full, or once it has waited
    // secondsInQueue without a worker taking it.
    Result Verify(const std::string& keys);
    // Finishes every recording already queued, then ends the workers.
    void Stop();

  private:
    struct Job;
    struct Worker {
        pid_t pid = -1;
        int toWorker = -1;
        int fromWorker = -1;
        std::string pending;  // answer bytes read past the last line
    };

    void Serve(int slot);
    bool Start(Worker& worker);
    void End(Worker& worker, bool kill);
    bool Exchange(Worker& worker, const std::string& keys, Verdict& verdict);

    Options options;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};
