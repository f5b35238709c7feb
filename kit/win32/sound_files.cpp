#include "kit/win32/sound_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// An MP3 file begins with an ID3 tag or with an MPEG audio frame header
// (eleven set sync bits, a layer other than the reserved one).
bool BeginsAsMp3(const unsigned char* head, std::size_t length) {
    if (length >= 3 && std::memcmp(head, "ID3", 3) == 0) {
        return true;
    }
    return length >= 4 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0;
}

}  // namespace

bool SoundFiles::Load(int handle, const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    unsigned char head[4] = {};
    const std::size_t length = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (length == 0) {
        *error = "empty file";
        return false;
    }
    if (!BeginsAsMp3(head, length)) {
        *error = "not an MP3 sound";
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
