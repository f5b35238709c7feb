#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The headless runner's command line:
//   doromoka-sim --frames N [--seed S] [--keys FILE] [--trace FILE] [--shot PASS:FILE.png]...
struct SimOptions {
    struct Shot {
        long pass;
        std::string path;
    };

    long frames = -1;
    std::uint32_t seed = 1;
    std::string keysPath;   // empty: no key is ever down; "-": standard input
    std::string tracePath;  // empty: no trace; "-": standard output
    std::vector<Shot> shots;
};

// Parses argv. On failure returns false with a one-line message in `error`.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);
