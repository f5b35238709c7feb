/*
 * Builds the VerifierPool options the board uses: worker count, queue limit, time and memory
 * limits, and the program to run. That program is the running executable, found through
 * /proc/self/exe.
 */
#include "board/verify/board_verifiers.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space up front.
constexpr std::size_t kWorkerMemory = 0;
#else
// Each worker gets a 1 GiB address-space limit; the pool applies the limit only when it is above
// 0.
constexpr std::size_t kWorkerMemory = 1u << 30;
#endif
// Becomes secondsPerRun, the limit on one exchange with a worker.
constexpr int kSecondsPerReplay = 30;

std::string OwnProgram() {
    std::error_code error;
    // On failure the path is empty, which callers read as "cannot find the program".
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace

VerifierPool::Options BoardVerifiers(int workers, int secondsInQueue) {
    // hardware_concurrency may return 0, hence the minimum of 1. With 8 cores and workers = 0
    // there are 8 workers and a queue limit of 8 × 8 = 64.
    const int count =
        workers > 0 ? workers : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return VerifierPool::Options{.program = OwnProgram(),
                                 .workers = count,
                                 .queueLimit = kQueuedPerWorker * static_cast<std::size_t>(count),
                                 .secondsInQueue = secondsInQueue,
                                 .secondsPerRun = kSecondsPerReplay,
                                 .memoryBytes = kWorkerMemory};
}
