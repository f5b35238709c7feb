#pragma once

#include <cstddef>
#include <string>

#include "board/verify/pool.h"

// Recordings that may wait for each worker: the board answers this many
// submissions at once besides its reads.
constexpr std::size_t kQueuedPerWorker = 8;

// The verifier pool as the board runs it: `workers` processes of its own
// program (0: one per core), each with the board's limits of time and
// memory; a submission waits `secondsInQueue` at most for a free worker.
// Empty `program` when the program cannot be found.
VerifierPool::Options BoardVerifiers(int workers, int secondsInQueue = 10);
