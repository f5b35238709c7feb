#pragma once

#include <string_view>

#include "board/verify/verdict.h"

// The most passes one verification plays: a whole session from the title
// through one round and its ending is about 6,000.
constexpr long kMaxReplayPasses = 30000;

// Plays the recording `keys` (a key script as the game's --record writes
// it) with the game's own start-up and frame loop, from its seed line, until
// the first round has ended or the recording is used up. The round's money
// and ending are the verdict; a script that does not parse, or whose first
// round does not end within its own passes (at most kMaxReplayPasses), is
// refused with a one-line message. Draws nothing and reads no file.
// Uses the program's globals: one replay at a time per process.
Verdict ReplayRecording(std::string_view keys);
