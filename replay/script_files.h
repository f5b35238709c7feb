// The files a replay reads and writes, shared by doromoka-sim and the game's
// --replay and --trace: key scripts in, state traces out.
#pragma once

#include <cstdio>
#include <string>

#include "replay/key_script.h"

// A file name as messages echo it: cut to a readable excerpt, control bytes
// escaped.
std::string Name(const std::string& path);

// Reads and parses the key script at `path` ("-": standard input), within
// its limits. On failure returns false with a one-line message in `error`.
bool LoadKeyScript(const std::string& path, KeyScript& keys, std::string& error);

// Opens the trace's file: a regular file, created or emptied, or a stream
// (a FIFO, or a character device such as /dev/null) written as it is. Any
// other kind of file is refused untouched: nullptr with the reason in `error`.
std::FILE* OpenTrace(const std::string& path, std::string& error);
