// The settings file on Linux: where XDG puts it, read without blocking, its
// folder locked with flock.
#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "app/settings.h"

namespace fs = std::filesystem;

namespace {

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

}  // namespace

bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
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
            if (static_cast<off_t>(text.size()) > kMaxSettingsBytes) {
                problem = "too large";
                ok = false;
                break;
            }
        }
    }
    close(fd);
    return ok;
}

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (Absolute(config)) {
        return (fs::path(config) / "doromoka" / "settings.conf").string();
    }
    const char* home = std::getenv("HOME");
    if (Absolute(home)) {
        return (fs::path(home) / ".config" / "doromoka" / "settings.conf").string();
    }
    return "";
}

SettingsFolderLock::SettingsFolderLock(const std::string& path) {
    fd_ = open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

SettingsFolderLock::~SettingsFolderLock() {
    if (fd_ >= 0) {
        close(fd_);  // lets the lock go
    }
}
