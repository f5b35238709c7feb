/*
 * Passes runs from the game's thread to one worker thread that calls KeptRunsStore::Keep for each;
 * every shared field is read and changed under mutex_, and changed_ wakes both the worker and
 * Finish.
 */
#include "app/kept_runs_writer.h"

#include <utility>

KeptRunsWriter::KeptRunsWriter(std::string folder) : store_(std::move(folder)) {
    worker_ = std::thread(&KeptRunsWriter::Work, this);
}

KeptRunsWriter::~KeptRunsWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // The worker returns on stopping_ only once the queue is empty, so runs handed over before
        // this are still kept.
        changed_.notify_all();
    }
    worker_.join();  // the worker empties the queue before it stops
}

void KeptRunsWriter::Keep(KeptRun run, std::string script) {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(Job{std::move(run), std::move(script)});
    changed_.notify_all();
}

std::optional<KeptRunsWriter::Outcome> KeptRunsWriter::Take() {
    const std::lock_guard lock(mutex_);
    if (done_.empty()) {
        return std::nullopt;
    }
    Outcome outcome = std::move(done_.front());
    done_.pop_front();
    return outcome;
}

bool KeptRunsWriter::Writing() {
    const std::lock_guard lock(mutex_);
    return busy_ || !waiting_.empty();
}

void KeptRunsWriter::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_ && waiting_.empty(); });
}

void KeptRunsWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty()) {
            return;  // stopping, and everything handed over is written
        }
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // busy_ covers the job already off the queue, so Writing and Finish do not see an idle
        // writer while it is on disk.
        busy_ = true;
        // The disk work runs unlocked, so Keep and Take never wait on it.
        lock.unlock();
        Outcome outcome;
        outcome.rank = store_.Keep(std::move(job.run), job.script, outcome.table);
        lock.lock();
        done_.push_back(std::move(outcome));
        busy_ = false;
        changed_.notify_all();
    }
}
