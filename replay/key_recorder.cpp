#include "replay/key_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/excerpt.h"
#include "replay/key_runs.h"

namespace {

// Writes all of `text`; false on failure.
bool WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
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

bool KeyRecorder::Prepare(const std::string& path, bool replace, std::string& error) {
    Close();
    if (!file_.Check(path, {.replace = replace, .streams = false}, error)) {
        error = "cannot record into " + kit::Excerpt(path, 200) + ": " + error;
        return false;
    }
    return true;
}

bool KeyRecorder::Start(std::uint32_t seed, std::string& error) {
    Close();
    char header[kScriptHeaderBytes];
    const int size = FormatScriptHeader(seed, header);
    const int fd =
        file_.Open("doromoka", std::string_view(header, static_cast<std::size_t>(size)), error);
    if (fd < 0) {
        error = "cannot record into " + kit::Excerpt(file_.Path(), 200) + ": " + error;
        return false;
    }
    fd_ = fd;
    runs_ = KeyRunCounter{};
    passesKept_ = 0;
    kept_ = size;
    failed_ = false;
    return true;
}

bool KeyRecorder::Open(const std::string& path, bool replace, std::uint32_t seed,
                       std::string& error) {
    return Prepare(path, replace, error) && Start(seed, error);
}

void KeyRecorder::Record(unsigned scriptKeys) {
    if (fd_ < 0) {
        return;
    }
    WriteRun(runs_.Pass(scriptKeys));
}

void KeyRecorder::WriteRun(const KeyRun& run) {
    if (run.passes == 0 || failed_) {
        return;
    }
    // Formatted on the stack: recording allocates nothing while a round runs.
    char line[kKeyRunBytes];
    const int size = FormatKeyRun(run.held, run.passes, line);
    if (!WriteAll(fd_, line, static_cast<std::size_t>(size))) {
        Stop(std::strerror(errno));
        return;
    }
    kept_ += size;
    passesKept_ += run.passes;
}

// Cuts off what the disk took of a line in part, so that the file stays a
// key script whose every run holds the keys that were down, and says once
// where the recording stopped. The game plays on.
void KeyRecorder::Stop(const char* reason) {
    failed_ = true;
    const bool cut = ftruncate(fd_, kept_) == 0;
    std::fprintf(stderr, "doromoka: the recording stopped (%s): %s keeps its first %ld passes%s\n",
                 reason, kit::Excerpt(file_.Path(), 200).c_str(), passesKept_,
                 cut ? "" : ", then a line cut short");
}

void KeyRecorder::Close() {
    if (fd_ < 0) {
        return;
    }
    WriteRun(runs_.Finish());
    close(fd_);
    fd_ = -1;
}
