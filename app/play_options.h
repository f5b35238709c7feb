#pragma once

#include <string>

// The game's command line:
//   doromoka [-h | --help] [--version] [--no-settings]
struct PlayOptions {
    enum class Action { kPlay, kHelp, kVersion };
    Action action = Action::kPlay;
    // Neither read nor write the settings file.
    bool noSettings = false;
};

// Parses argv with getopt_long. On failure returns false with a one-line
// message (without the program's name) in `error`.
bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error);

// What --help prints.
const char* PlayHelpText();
