/*
 * Reads a whole file, or standard input for "-", into a string, refusing a folder, a failed read
 * or anything over a byte limit with a one-line reason in `error`. ReadAtMost opens and closes the
 * file; ReadFrom does the bounded reading.
 */
#include "app/sim/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool ReadFrom(int fd, std::size_t limit, std::string& text, std::string& error) {
    struct stat status;
    // A failed fstat is not treated as an error here; the read below then reports what is wrong.
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "it is a folder";
        return false;
    }
    text.clear();
    char chunk[65536];
    while (text.size() <= limit) {
        // Asks for at most one byte past the limit: with limit 10, a tenth byte and end-of-file
        // succeed, while an eleventh byte ends the loop and fails.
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
    // On failure the caller never gets a partial text.
    text.clear();
    return false;
}

}  // namespace

bool ReadAtMost(const std::string& path, std::size_t limit, std::string& text, std::string& error) {
    if (path == "-") {
        return ReadFrom(STDIN_FILENO, limit, text, error);
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = ReadFrom(fd, limit, text, error);
    close(fd);
    return ok;
}
