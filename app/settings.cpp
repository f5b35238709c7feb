#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr off_t kMaxFileBytes = 64 * 1024;

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    int parsed = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        parsed = parsed * 10 + (c - '0');
    }
    if (parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseFlag(const std::string& text, bool& flag) {
    int value = 0;
    if (!ParseInt(text, 0, 1, value)) {
        return false;
    }
    flag = value == 1;
    return true;
}

// Reads the whole file without ever blocking (a FIFO put there must not
// hang the game). Returns false when there is nothing to read (missing or
// unreadable: no message), or with `problem` set when the file is there but
// is no settings file.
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
    } else if (ok && info.st_size > kMaxFileBytes) {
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
            if (static_cast<off_t>(text.size()) > kMaxFileBytes) {
                problem = "too large";
                ok = false;
                break;
            }
        }
    }
    close(fd);
    return ok;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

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

bool ParseSettings(const std::string& text, kit::PlayerSettings& settings, std::string& error) {
    kit::PlayerSettings parsed = settings;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = Trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const auto equals = content.find('=');
        if (equals == std::string::npos) {
            error = "line " + std::to_string(number) + ": not name=value";
            return false;
        }
        const std::string name = Trim(content.substr(0, equals));
        const std::string value = Trim(content.substr(equals + 1));
        bool ok = true;
        if (name == "volume") {
            ok = ParseInt(value, 0, kit::PlayerSettings::kMaxVolume, parsed.volume);
        } else if (name == "muted") {
            ok = ParseFlag(value, parsed.muted);
        } else if (name == "fullscreen") {
            ok = ParseFlag(value, parsed.fullscreen);
        } else if (name == "pixel_perfect") {
            ok = ParseFlag(value, parsed.pixelPerfect);
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": bad value for " + name;
            return false;
        }
    }
    settings = parsed;
    return true;
}

std::string FormatSettings(const kit::PlayerSettings& settings) {
    std::string text = "# Doromoka's settings, written by the game when the player changes one.\n";
    text += "volume=" + std::to_string(settings.volume) + "\n";
    text += std::string("muted=") + (settings.muted ? "1" : "0") + "\n";
    text += std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") + "\n";
    text += std::string("pixel_perfect=") + (settings.pixelPerfect ? "1" : "0") + "\n";
    return text;
}

kit::PlayerSettings LoadSettings(const std::string& path) {
    kit::PlayerSettings settings;
    std::string text;
    std::string problem;
    if (!ReadSettingsFile(path, text, problem)) {
        if (!problem.empty()) {
            std::fprintf(stderr, "doromoka: ignoring the settings file %s: %s\n", path.c_str(),
                         problem.c_str());
        }
        return settings;
    }
    if (!ParseSettings(text, settings, problem)) {
        std::fprintf(stderr, "doromoka: ignoring the settings file %s: %s\n", path.c_str(),
                     problem.c_str());
        return kit::PlayerSettings{};
    }
    return settings;
}

bool SaveSettings(const std::string& path, const kit::PlayerSettings& settings,
                  std::string& error) {
    const fs::path file(path);
    std::error_code code;
    fs::create_directories(file.parent_path(), code);
    if (code) {
        error = code.message();
        return false;
    }
    std::string pattern = path + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Whole and on disk before it takes the old file's place.
    const bool written = WriteAll(fd, FormatSettings(settings)) && fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        unlink(temp.data());
        return false;
    }
    if (rename(temp.data(), path.c_str()) != 0) {
        error = std::strerror(errno);
        unlink(temp.data());
        return false;
    }
    return true;
}

SettingsKeeper::SettingsKeeper(std::string path, const kit::PlayerSettings& stored,
                               const kit::PlayerSettings& inUse)
    : path_(std::move(path)), stored_(stored), inUse_(inUse) {}

void SettingsKeeper::SettingsChanged(const kit::PlayerSettings& now) {
    const kit::PlayerSettings before = stored_;
    if (now.volume != inUse_.volume) {
        stored_.volume = now.volume;
    }
    if (now.muted != inUse_.muted) {
        stored_.muted = now.muted;
    }
    if (now.fullscreen != inUse_.fullscreen) {
        stored_.fullscreen = now.fullscreen;
    }
    if (now.pixelPerfect != inUse_.pixelPerfect) {
        stored_.pixelPerfect = now.pixelPerfect;
    }
    inUse_ = now;
    if (stored_ == before || path_.empty()) {
        return;
    }
    std::string error;
    if (!SaveSettings(path_, stored_, error)) {
        std::fprintf(stderr, "doromoka: cannot save the settings to %s: %s\n", path_.c_str(),
                     error.c_str());
    }
}
