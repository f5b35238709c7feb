#pragma once

#include <cstdio>
#include <string>

namespace kit {

// Reads the first bytes of an opened sound file and closes it. True when
// they begin an MP3 file (an ID3 tag or an MPEG audio frame header); else
// false with the reason in `error` ("empty file", "not an MP3 sound").
bool ReadMp3Head(std::FILE* file, std::string* error);

}  // namespace kit
