#pragma once

#include <optional>
#include <string>

// The game's command line:
//   doromoka [--record FILE | --replay FILE] [--trace FILE] [--force] [--lang LANG]
//            [--no-settings] [--data DIR] [--scale N] [--fullscreen] [--pixel-perfect]
//            [--board URL] [--board-name NAME]
//   doromoka --scores [--paths] [--no-settings] [--lang LANG]
//   doromoka -h | --help | --version
struct PlayOptions {
    enum class Action { kPlay, kScores, kHelp, kVersion };
    Action action = Action::kPlay;
    std::string recordPath;               // empty: no recording
    bool force = false;                   // --record and --trace may replace an existing file
    std::string replayPath;               // empty: the player plays; "best", "1".."10": a kept run
    std::string tracePath;                // empty: no state trace
    std::optional<std::string> language;  // --lang: ja, en, ...; else the environment's
    bool wholePaths = false;              // --scores names each recording by its whole path
    bool noSettings = false;              // neither read nor write the settings and the kept runs
    std::string dataPath;                 // empty: the data folder is found by location
    // The window is `scale` times 640 x 480; 0: the largest that fits.
    int scale = 0;
    bool fullscreen = false;
    bool pixelPerfect = false;
    std::string boardUrl;                  // empty: the settings file's board, if any
    std::optional<std::string> boardName;  // else the settings file's, else the login name
};

// The largest --scale taken: 16 x 640 is wider than any display made.
constexpr int kMaxScale = 16;

// Parses argv with getopt_long. On failure returns false with a one-line
// message (without the program's name) in `error`.
bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error);

// What --help prints, in the player's language.
const char* PlayHelpText();
