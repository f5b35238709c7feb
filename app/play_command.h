#pragma once

#include <string>

#include "app/play_options.h"

// The game's command line from start to end, on every desktop: the options
// read (the language first, so that even a refused command line is said
// in it), then --help (what `helpText` gives, asked once the language is
// chosen, so that it can be in it), --version, --scores, or the game played
// by `play` in the language chosen. Returns the exit status: 2 for a
// refused command line.
int RunPlayCommand(int argc, char** argv, const char* (*helpText)(),
                   int (*play)(const PlayOptions& options, const std::string& language));
