#include "kit/sdl/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kit {
namespace {

// What a file that is not a regular file is, as the load failure says it.
const char* NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO (named pipe), not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a file";
    }
    return "is not a regular file";
}

// Reads up to bytes.size() bytes; a file that shrank since fstat gives fewer.
bool ReadAll(int fd, std::vector<unsigned char>& bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

}  // namespace

bool ReadAssetFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                   LoadFailure* failure) {
    bytes.clear();
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer.
    // O_NOCTTY: a terminal device never becomes the controlling terminal.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure->missing = errno == ENOENT;
        failure->reason = std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        failure->reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        failure->reason = NotAFile(info.st_mode);
        ok = false;
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        failure->reason = "file too large";
        ok = false;
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        ok = ReadAll(fd, bytes);
        if (!ok) {
            failure->reason = std::strerror(errno);
        }
    }
    close(fd);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

}  // namespace kit
