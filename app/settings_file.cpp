// The settings file on Linux: where XDG puts it, read without blocking, its
// folder locked with flock.
#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app/settings.h"
#include "kit/xdg_paths.h"

namespace fs = std::filesystem;

bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem) {
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of waiting. A
    // failed open, such as a missing file or one without permission, returns false with `problem`
    // empty.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    // This is checked on the open descriptor before any read, so a FIFO, a folder or a device is
    // refused unread.
    if (ok && !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        ok = false;
    } else if (ok && info.st_size > kMaxSettingsBytes) {
        problem = "too large";
        ok = false;
    }
    if (ok) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                ok = false;  // unreadable after all: no message
                break;
            }
            if (got == 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            // The size is checked again while reading, since the file can grow after fstat; at
            // most one buffer past the limit is held.
            if (static_cast<off_t>(text.size()) > kMaxSettingsBytes) {
                problem = "too large";
                ok = false;
                break;
            }
        }
    }
    // Closed on every path; on failure `text` may hold part of the file.
    close(fd);
    return ok;
}

std::string SettingsPath() {
    return XdgFolder("XDG_CONFIG_HOME", ".config", "doromoka/settings.conf");
}

SettingsFolderLock::SettingsFolderLock(const std::string& path)
    : lock_(fs::path(path).parent_path().string(), FolderLock::On::kFolder) {}

SettingsFolderLock::~SettingsFolderLock() = default;
