// Reading a picture or sound file whole into memory, regular files only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kit {

// Why a picture or sound could not be had.
struct LoadFailure {
    std::string reason;    // one phrase, e.g. "is a directory"
    bool missing = false;  // there is no file of that name at all
};

// Reads the regular file at `path`, of at most `maxBytes`, into `bytes`.
// A FIFO, a device, a directory or a socket is refused unread, and so
// without waiting: opening a FIFO for reading would block until some
// writer came. The file is opened without blocking and then examined
// through the open descriptor, so what is checked is what is read.
bool ReadAssetFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                   LoadFailure* failure);

}  // namespace kit
