#pragma once

#include <cstdint>

// Puts every piece of the program's state that outlives a pass back as a
// new process has it: no key held, no money taken, the title's earlier
// entry forgotten, the generator on `seed` (1, as a new process has it). Whatever replays a
// recording in a process that ran the program before (the board's verifier, the tests) starts from
// here, so that no result depends on what ran earlier.
void ResetProgramState(std::uint32_t seed = 1);
