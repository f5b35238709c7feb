#pragma once

#include <string>

#include "board/verify/pool.h"

// The verifier pool as the board runs it: `workers` processes of its own
// program (0: one per core), each with the board's limits of time and
// memory. Empty `program` when the program cannot be found.
VerifierPool::Options BoardVerifiers(int workers);
