#pragma once

#include <string>

// The game's command line:
//   doromoka [--scale N] [--fullscreen] [--pixel-perfect] [-h | --help] [--version]
struct PlayOptions {
    enum class Action { kPlay, kHelp, kVersion };
    Action action = Action::kPlay;
    // The window is `scale` times 640 x 480; 0: the largest that fits.
    int scale = 0;
    bool fullscreen = false;
    bool pixelPerfect = false;
};

// The largest --scale taken: 16 x 640 is wider than any display made.
constexpr int kMaxScale = 16;

// Parses argv with getopt_long. On failure returns false with a one-line
// message (without the program's name) in `error`.
bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error);

// What --help prints.
const char* PlayHelpText();
