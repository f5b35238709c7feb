// Keeps finished rounds on disk in the background: a worker thread of its
// own writes each run handed over (recording, then table, each synced), so
// the frame that switches to the ending never waits on the disk. Runs are
// written in the order they were handed over, and none is lost: its end
// waits for every one to be written. A write that fails says so in one
// line on standard error, as KeptRunsStore does.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/kept_runs.h"
#include "app/kept_runs_store.h"

class KeptRunsWriter {
  public:
    // What became of a run handed over.
    struct Outcome {
        int rank = 0;                // as KeptRunsStore::Keep returns it
        std::vector<KeptRun> table;  // the table afterwards
    };

    explicit KeptRunsWriter(std::string folder);
    // Waits until every run handed over is written (each is small).
    ~KeptRunsWriter();
    KeptRunsWriter(const KeptRunsWriter&) = delete;
    KeptRunsWriter& operator=(const KeptRunsWriter&) = delete;

    // Hands over `run` with `script`, the key script that replays it, to be
    // kept when it ranks; returns at once.
    void Keep(KeptRun run, std::string script);
    // The outcome of the earliest run written and not yet taken, if any.
    std::optional<Outcome> Take();
    // Whether a run handed over is not written yet.
    bool Writing();
    // Waits until every run handed over is written.
    void Finish();

  private:
    struct Job {
        KeptRun run;
        std::string script;
    };

    void Work();

    const KeptRunsStore store_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    std::deque<Outcome> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
