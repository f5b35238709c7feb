#pragma once

#include <string>

// The folder of the game's own files under an XDG base folder: `subfolder`
// (e.g. "doromoka/runs") below $`variable` when that is an absolute path,
// else below $HOME/`belowHome` (e.g. ".local/share") when HOME is one, else
// "" (no place to keep anything).
std::string XdgFolder(const char* variable, const char* belowHome, const char* subfolder);
