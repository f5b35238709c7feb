#include "kit/bounded_read.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/excerpt.h"

namespace {

bool ReadFrom(int fd, std::size_t limit, std::string& text, std::string& error) {
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "it is a folder";
        return false;
    }
    text.clear();
    char chunk[65536];
    while (text.size() <= limit) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - text.size());
        const ssize_t got = read(fd, chunk, want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            return true;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    error = "it is longer than " + std::to_string(limit) + " bytes (the most allowed)";
    text.clear();
    return false;
}

// Waits until a FIFO opened without blocking has something to read or has
// had a writer come and go, saying so in one line after a second.
void AwaitWriter(int fd, const std::string& path) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 1000) != 0) {
        return;
    }
    // Only the runner reads a FIFO: the game refuses one before.
    std::fprintf(stderr, "doromoka-sim: waiting for a writer of the FIFO %s\n",
                 kit::Excerpt(path, 200).c_str());
    while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool ReadAtMost(const std::string& path, std::size_t limit, std::string& text, std::string& error) {
    if (path == "-") {
        return ReadFrom(STDIN_FILENO, limit, text, error);
    }
    // Without blocking: a FIFO with no writer yet would hold the program
    // without a word.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
        AwaitWriter(fd, path);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = ReadFrom(fd, limit, text, error);
    close(fd);
    return ok;
}
