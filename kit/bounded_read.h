#pragma once

#include <cstddef>
#include <string>

// Reads the whole of `path` ("-": standard input) into `text`, refusing a
// folder and anything longer than `limit` bytes. It never holds more than
// limit + 1 bytes, so an endless stream (/dev/zero, a pipe that never ends)
// is refused in bounded memory. False with the reason in `error`.
bool ReadAtMost(const std::string& path, std::size_t limit, std::string& text, std::string& error);
