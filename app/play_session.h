#pragma once

#include <string>

#include "app/play_options.h"

// The game in its window as the options ask: played by the player (and
// recorded, with --record), or replayed from a key script (--replay: a file,
// or a kept run by its rank); with a state trace on request (--trace). The
// rounds the player plays to their end are kept when they rank among the
// ten best (unless --no-settings), and a kept run chosen at the title is
// then watched in a new window. Returns the exit status: 0 when the
// window closes, 1 when the game cannot start, 2 when a file named on the
// command line cannot be read or written (said in one line first).
// `language`: the language the game's texts are in, for the kit's own
// screens (the pause screen).
int RunPlaySession(const PlayOptions& options, const std::string& language);
