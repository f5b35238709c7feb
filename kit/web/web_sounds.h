// The web backend's sounds: which handle was loaded from which file. The
// page plays them with Web Audio (each sound with its own voices used in
// turn, so that one play more than it has voices restarts the oldest);
// without a page they load, and are checked, but play nowhere.
#pragma once

#include <map>
#include <string>

namespace kit {

class WebSounds {
  public:
    explicit WebSounds(bool audible) : audible_(audible) {}

    // Reads the file at `path` and checks that it begins as an MP3 file
    // does; false with the reason. The page decodes it in the background.
    // A file the page is still fetching (the music, which comes after the
    // first picture) is taken unread: the page names it in the console if
    // it is no sound it can decode.
    bool Load(int handle, const std::string& path, int voices, std::string* error);
    void Play(int handle, bool loop);
    void Stop(int handle);
    void Delete(int handle);
    // Stops and forgets every sound.
    void Clear();
    bool Has(int handle) const { return paths_.count(handle) != 0; }
    const char* PathOf(int handle) const;

  private:
    bool audible_;
    std::map<int, std::string> paths_;
};

}  // namespace kit
