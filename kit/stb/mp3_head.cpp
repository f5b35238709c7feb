#include "kit/stb/mp3_head.h"

#include <cstring>

namespace kit {

bool ReadMp3Head(std::FILE* file, std::string* error) {
    unsigned char head[4] = {};
    const std::size_t length = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (length == 0) {
        *error = "empty file";
        return false;
    }
    // Eleven set sync bits and a layer other than the reserved one.
    const bool id3 = length >= 3 && std::memcmp(head, "ID3", 3) == 0;
    const bool frame =
        length >= 4 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0;
    if (!id3 && !frame) {
        *error = "not an MP3 sound";
        return false;
    }
    return true;
}

}  // namespace kit
