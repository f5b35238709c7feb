// Which sound handle was loaded from which file, for a backend that plays
// nothing: each file is checked to begin as an MP3 file does, so that a
// broken sound is named as the desktop names it.
#pragma once

#include <map>
#include <string>

namespace kit {

class SoundFiles {
  public:
    // false with the reason in `error` when the file cannot be read or is
    // no MP3 sound.
    bool Load(int handle, const std::string& path, std::string* error);
    void Delete(int handle) { paths_.erase(handle); }
    void Clear() { paths_.clear(); }
    bool Has(int handle) const { return paths_.count(handle) != 0; }
    const char* PathOf(int handle) const;

  private:
    std::map<int, std::string> paths_;
};

}  // namespace kit
