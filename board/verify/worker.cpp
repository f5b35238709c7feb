#include "board/verify/worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/verify/replay.h"

namespace {

// Reads "<count>\n" and then count bytes into `keys`; false at the end of
// the input or on a malformed request.
bool ReadRequest(std::FILE* in, std::string& keys) {
    char header[32];
    if (std::fgets(header, sizeof header, in) == nullptr) {
        return false;
    }
    char* end = nullptr;
    const unsigned long long count = std::strtoull(header, &end, 10);
    if (end == header || *end != '\n' || count > kMaxWorkerRequestBytes) {
        std::fprintf(stderr, "doromoka-board worker: malformed request\n");
        return false;
    }
    keys.resize(count);
    return std::fread(keys.data(), 1, count, in) == count;
}

// Lets this replay use kReplayCpuSeconds more of CPU time: past it the
// system stops the worker (SIGXCPU), and the board replaces it.
void LimitCpuForOneReplay() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    rlimit limit{};
    getrlimit(RLIMIT_CPU, &limit);
    const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1);
    rlim_t soft = used + kReplayCpuSeconds;
    if (limit.rlim_max != RLIM_INFINITY && soft > limit.rlim_max) {
        soft = limit.rlim_max;
    }
    limit.rlim_cur = soft;
    setrlimit(RLIMIT_CPU, &limit);
}

}  // namespace

int RunWorker() {
    // Answers go out on a private copy of standard output; anything else
    // the game's code prints goes to standard error, so it cannot be taken
    // for an answer.
    const int answerFd = dup(STDOUT_FILENO);
    if (answerFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("doromoka-board worker");
        return 1;
    }
    std::FILE* answers = fdopen(answerFd, "w");
    if (answers == nullptr) {
        std::perror("doromoka-board worker");
        return 1;
    }
    std::string keys;
    while (ReadRequest(stdin, keys)) {
        LimitCpuForOneReplay();
        const nlohmann::json answer = ReplayRecording(keys);
        std::fprintf(answers, "%s\n",
                     answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        if (std::fflush(answers) != 0) {
            return 1;
        }
    }
    return 0;
}
