#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The headless runner's command line:
//   doromoka-sim [--frames N] [--seed S] [--keys FILE] [--trace FILE] [--lang LANG]
//                [--shot PASS:FILE.png]... [--data DIR] [--hud-outline]
//   doromoka-sim --help | --version
struct SimOptions {
    enum class Action { kRun, kHelp, kVersion };
    struct Shot {
        long pass;
        std::string path;
    };

    Action action = Action::kRun;
    long frames = -1;  // -1: as many passes as the key script holds
    std::uint32_t seed = 1;
    bool seedGiven = false;  // else the key script's seed line, if any, wins over `seed`
    std::string keysPath;    // empty: no key is ever down; "-": standard input
    std::string tracePath;   // empty: no trace; "-": standard output
    std::string language;    // as a locale name ("en", "en_GB"); empty: Japanese
    std::vector<Shot> shots;
    std::string dataPath;     // empty: the data folder is found as the game finds it
    bool hudOutline = false;  // the HUD's texts outlined (kit::SetTextOutlines)
};

// Parses argv. On failure returns false with a one-line message in `error`.
// --help and --version end the parsing there and set the action.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);

// Whether every --shot falls within the run's `options.frames` passes; false
// with a one-line message in `error`.
bool CheckShotPasses(const SimOptions& options, std::string& error);

// The --help text.
std::string SimHelp();
