#pragma once

#include <optional>
#include <string>

// The game's command line:
//   doromoka [-h | --help] [--version] [--lang LANG]
struct PlayOptions {
    enum class Action { kPlay, kHelp, kVersion };
    Action action = Action::kPlay;
    std::optional<std::string> language;  // --lang: ja, en, ...; else the environment's
};

// Parses argv with getopt_long. On failure returns false with a one-line
// message (without the program's name) in `error`.
bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error);

// What --help prints, in the player's language.
const char* PlayHelpText();
