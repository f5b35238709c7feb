// The sound calls of a state trace, pass by pass.
#pragma once

#include <string>
#include <vector>

struct SoundCall {
    bool play = false;  // else stop
    std::string path;   // empty: a handle that failed to load
    bool loop = false;
};

// calls[pass]: the calls made in that pass (0: start-up). False with the
// reason when the file cannot be read or a line is no trace line.
bool ReadTraceSounds(const char* path, std::vector<std::vector<SoundCall>>* calls,
                     std::string* error);
