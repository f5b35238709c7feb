/*
 * Replays recordings in child processes of the board's own program, run in worker mode with one
 * child per pool thread. Verify puts a Job, holding the keys and a promise, on a mutex-guarded
 * queue and waits on the matching future. Each Serve thread takes jobs from the queue, starting
 * its child with Start when it has none. Exchange writes a length line and the keys to the child's
 * stdin and reads one JSON line back as a Verdict. A child that fails an exchange is killed; Stop
 * sets `stopping`, wakes every thread, and joins them once the queue is drained.
 */
#include "board/verify/pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>

// Held by shared_ptr so that both Verify, which may take it back off the queue, and the Serve
// thread answering it can reach it.
struct VerifierPool::Job {
    std::string keys;
    std::promise<Result> answer;
};

namespace {

// Takes `job` out of `queue` when it is still there.
template <typename Queue, typename Job>
bool TakeOut(Queue& queue, const Job& job) {
    // Compares shared_ptrs, so the match is on the very same Job object.
    for (auto at = queue.begin(); at != queue.end(); ++at) {
        if (*at == job) {
            queue.erase(at);
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// An answer line longer than this without a newline counts as a failed worker.
constexpr std::size_t kMaxAnswerBytes = 64u << 10;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped to 0 because a negative timeout makes poll wait forever; 0 makes it return at once.
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool AwaitFd(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int n = poll(&ready, 1, MillisecondsLeft(deadline));
        if (n > 0) {
            return true;
        }
        // EINTR retries with whatever time is left, while a timeout or any other error gives
        // false.
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool WriteAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!AwaitFd(fd, POLLOUT, deadline)) {
            return false;
        }
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // EAGAIN can happen because the pipe's write end is non-blocking; the loop simply polls
        // again.
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

}  // namespace

// Children are not started here but by Serve when the first job arrives.
VerifierPool::VerifierPool(Options poolOptions) : options(std::move(poolOptions)) {
    for (int slot = 0; slot < options.workers; ++slot) {
        threads.emplace_back([this, slot] { Serve(slot); });
    }
}

VerifierPool::~VerifierPool() {
    Stop();
}

// Returns kBusy at once while stopping or when the queue is full: with queueLimit 64 and 64 jobs
// waiting, a 65th call is refused.
VerifierPool::Result VerifierPool::Verify(const std::string& keys) {
    auto job = std::make_shared<Job>();
    job->keys = keys;
    std::future<Result> answer = job->answer.get_future();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping || queue.size() >= options.queueLimit) {
            return Result{Outcome::kBusy, {}};
        }
        queue.push_back(job);
    }
    wake.notify_one();
    // If the job is still queued after secondsInQueue, it is taken out and reported as busy;
    // otherwise a worker holds it and the wait continues.
    if (answer.wait_for(std::chrono::seconds(options.secondsInQueue)) !=
        std::future_status::ready) {
        std::lock_guard<std::mutex> lock(mutex);
        if (TakeOut(queue, job)) {
            return Result{Outcome::kBusy, {}};  // no worker came for it in time
        }
    }
    return answer.get();  // a worker has it: its verdict comes within its own limit
}

// The joinable check lets the destructor call Stop again after an explicit Stop.
void VerifierPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void VerifierPool::Serve(int slot) {
    Worker worker;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Even when stopping, jobs still queued are answered before the thread leaves.
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) {
                break;  // stopping, and nothing left to answer
            }
            job = queue.front();
            queue.pop_front();
        }
        Result result;
        // A child that cannot start leaves worker.pid negative, so the next job tries Start again.
        if (worker.pid < 0 && !Start(worker)) {
            std::fprintf(stderr, "doromoka-board: verifier %d cannot start: %s\n", slot,
                         std::strerror(errno));
        } else if (Exchange(worker, job->keys, result.verdict)) {
            result.outcome = Outcome::kDone;
        } else {
            std::fprintf(stderr, "doromoka-board: verifier %d (process %d) failed; replacing it\n",
                         slot, static_cast<int>(worker.pid));
            End(worker, true);
        }
        // A value is set on every path, so a Verify waiting in answer.get() is always released.
        job->answer.set_value(std::move(result));
    }
    End(worker, false);
}

bool VerifierPool::Start(Worker& worker) {
    int toChild[2], fromChild[2];
    // O_CLOEXEC keeps these pipe ends out of any program exec'd by another thread before this
    // child's dup2.
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        return false;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in the child of a threaded program.
    std::string program = options.program;
    std::string mode = "--worker";
    char* argv[] = {program.data(), mode.data(), nullptr};
    const rlimit memory{options.memoryBytes, options.memoryBytes};
    // The parent's pid is taken before fork so the child can tell its parent died before prctl
    // took effect.
    const pid_t parent = getpid();
    // The fallback close loop is capped at 65536 descriptors.
    const int openMax = static_cast<int>(std::min(sysconf(_SC_OPEN_MAX), 1L << 16));

    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the board
        if (getppid() != parent) {
            _exit(1);
        }
        // An ignored SIGPIPE would survive execv, so the default is restored for the worker
        // program.
        signal(SIGPIPE, SIG_DFL);
        // dup2 clears close-on-exec on the new descriptors, so stdin and stdout survive execv
        // while the originals close.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // Nothing of the board beyond its pipes and standard error: no
        // client's socket, no database file or connection.
        if (close_range(3, ~0u, 0) != 0) {
            for (int fd = 3; fd < openMax; ++fd) {
                close(fd);
            }
        }
        if (options.memoryBytes > 0) {
            setrlimit(RLIMIT_AS, &memory);
        }
        execv(argv[0], argv);
        // 127 signals a failed execv; the parent then reads end of file and treats the exchange as
        // failed.
        _exit(127);
    }
    // errno from fork is kept because the close calls below may change it.
    const int saved = errno;
    close(toChild[0]);
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        errno = saved;
        return false;
    }
    // Only the parent's write end is non-blocking, so WriteAll's deadline bounds writes to a child
    // that stops reading.
    fcntl(toChild[1], F_SETFL, O_NONBLOCK);
    worker = Worker{pid, toChild[1], fromChild[0], {}};
    return true;
}

void VerifierPool::End(Worker& worker, bool kill) {
    if (worker.pid < 0) {
        return;
    }
    close(worker.toWorker);  // a worker at rest ends at the end of its input
    if (kill) {
        ::kill(worker.pid, SIGKILL);
    }
    int status = 0;
    // Reaps the child; without the kill, this waits for it to exit after its input closes.
    waitpid(worker.pid, &status, 0);
    close(worker.fromWorker);
    worker = Worker{};
}

bool VerifierPool::Exchange(Worker& worker, const std::string& keys, Verdict& verdict) {
    // One deadline covers both writing the keys and reading the answer, 30 seconds as the board
    // configures it.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.secondsPerRun);
    // The frame is the decimal byte count, a newline, then the keys: the keys "abcde" go out as
    // "5\nabcde".
    if (!WriteAll(worker.toWorker, std::to_string(keys.size()) + "\n" + keys, deadline)) {
        return false;
    }
    // Bytes read past the newline stay in `pending` for this worker's next exchange.
    std::string& line = worker.pending;
    std::size_t end;
    while ((end = line.find('\n')) == std::string::npos) {
        if (line.size() > kMaxAnswerBytes || !AwaitFd(worker.fromWorker, POLLIN, deadline)) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(worker.fromWorker, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR)) {
            return false;  // the worker is gone
        }
        line.append(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    const nlohmann::json answer = nlohmann::json::parse(line.substr(0, end), nullptr, false);
    // Removes the answer line and its newline from `pending`.
    line.erase(0, end + 1);
    if (answer.is_discarded()) {
        return false;
    }
    try {
        // A missing or mistyped field throws, and that is treated as a failed worker.
        verdict = answer.get<Verdict>();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}
