/*
 * Keeps a path for each sound handle whose file opens and passes ReadMp3Head's check. A failed
 * load leaves unchanged any path already held for that handle. PathOf gives null for an unknown
 * handle.
 */
#include "kit/win32/sound_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/stb/mp3_head.h"

namespace kit {

bool SoundFiles::Load(int handle, const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    // ReadMp3Head closes the file, whatever it finds.
    if (!ReadMp3Head(file, error)) {
        return false;
    }
    paths_[handle] = path;
    return true;
}

const char* SoundFiles::PathOf(int handle) const {
    auto found = paths_.find(handle);
    return found == paths_.end() ? nullptr : found->second.c_str();
}

}  // namespace kit
