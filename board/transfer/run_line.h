#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "board/store/store.h"

// One run with its recording as a line of an export file (JSON Lines):
//   {"id", "name", "yen", "ending", "seed", "date", "day", "passes",
//    "version", "keys"}
// The digest is left out: an import finds it again by replaying the keys.
std::string RunLine(const Run& run);

// What an import takes from a line before it replays the recording: the
// id, name, date (and its day) and keys, and the yen, ending and seed the
// file claims, which the replay must confirm. False with a one-line `error`
// for a line that is not such an object.
bool ReadRunLine(const std::string& line, Run& run, std::string& error);
