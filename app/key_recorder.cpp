/*
 * Writes a key script with plain file descriptor calls: Open writes the header, Record folds each
 * pass into the run of identical key sets in progress, WriteRun appends that run as one line when
 * the keys change, and Close writes the last run.
 */
#include "app/key_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/key_runs.h"

namespace {

// Writes all of `text`; false on failure.
bool WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        // A write cut by a signal is retried; a write of 0 bytes counts as failure so the loop
        // cannot spin.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool KeyRecorder::Open(const std::string& path, bool replace, std::uint32_t seed,
                       std::string& error) {
    Close();
    // O_NONBLOCK: a FIFO in the way must not hold the game up; it is refused below.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (replace ? 0 : O_EXCL);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = "cannot record into " + path + ": " +
                (errno == EEXIST ? std::string("it exists (--force replaces it)")
                                 : std::string(std::strerror(errno)));
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "cannot record into " + path + ": not a regular file";
        return false;
    }
    if (ftruncate(fd, 0) != 0) {
        // The reason is taken before close, which may change errno.
        error = "cannot record into " + path + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    char header[kScriptHeaderBytes];
    const int size = FormatScriptHeader(seed, header);
    if (!WriteAll(fd, header, static_cast<std::size_t>(size))) {
        error = "cannot record into " + path + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    fd_ = fd;
    held_ = 0;
    passes_ = 0;
    failed_ = false;
    return true;
}

void KeyRecorder::Record(const char* keys) {
    if (fd_ < 0) {
        return;
    }
    const unsigned held = HeldScriptKeys(keys);
    // Example: Z down for three passes, then nothing: the fourth pass differs, so the line for Z
    // held three passes is written and a new run of one pass begins. The first pass after Open
    // only starts a run.
    if (passes_ > 0 && held != held_) {
        WriteRun();
        passes_ = 0;
    }
    held_ = held;
    ++passes_;
}

void KeyRecorder::WriteRun() {
    // After a failure no further line is tried, while Record keeps counting.
    if (passes_ == 0 || failed_) {
        return;
    }
    // Formatted on the stack: recording allocates nothing while a round runs.
    char line[kKeyRunBytes];
    const int size = FormatKeyRun(held_, passes_, line);
    if (!WriteAll(fd_, line, static_cast<std::size_t>(size))) {
        // Said once; the game plays on, and the file keeps every line written so far.
        std::fprintf(stderr, "doromoka: the recording stopped: %s\n", std::strerror(errno));
        failed_ = true;
    }
}

void KeyRecorder::Close() {
    if (fd_ < 0) {
        return;
    }
    WriteRun();
    close(fd_);
    // fd_ = -1 makes a second Close, as from the destructor, do nothing.
    fd_ = -1;
}
