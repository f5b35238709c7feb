/*
 * Clears the held keys, the money total and the title's remembered entry, then reseeds the
 * generator.
 */
#include "program/program_state.h"

#include <cstring>

#include "common/key_hold.h"
#include "game/money_taken.h"
#include "kit/kit.h"
#include "story/s_start.h"

void ResetProgramState(std::uint32_t seed) {
    std::memset(keyHold, 0, sizeof keyHold);
    moneyTaken = 0;
    S_Start::ForgetEarlierEntries();
    kit::SeedRandom(seed);
}
