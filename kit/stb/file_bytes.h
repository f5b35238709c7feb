// Whole files read into memory, with a limit, for the software backends
// (the web page's and Windows').
#pragma once

#include <string>
#include <vector>

namespace kit {

// Larger files are refused rather than read: no file of the game comes
// near, and a broken one must not make us allocate gigabytes.
constexpr long kMaxFileBytes = 64L << 20;

// Reads the file at `path` into `bytes`; false with the reason in `error`.
bool ReadFileBytes(const char* path, std::vector<unsigned char>& bytes, std::string* error);

}  // namespace kit
