/*
 * Loads key scripts and opens trace outputs, prefixing every failure with what was being done and
 * the shortened path.
 */
#include "replay/script_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "kit/bounded_read.h"
#include "kit/excerpt.h"
#include "replay/script_limits.h"

namespace {

// File names are echoed longer than other words, but still cut.
constexpr std::size_t kNameExcerpt = 200;

}  // namespace

std::string Name(const std::string& path) {
    return kit::Excerpt(path, kNameExcerpt);
}

bool LoadKeyScript(const std::string& path, KeyScript& keys, std::string& error) {
    std::string text;
    std::string reason;
    if (!ReadAtMost(path, kMaxKeyScriptBytes, text, reason)) {
        error = "cannot read key script " + Name(path) + ": " + reason;
        return false;
    }
    // Read errors and parse errors carry different prefixes, so a message tells which stage
    // failed.
    if (!keys.Parse(text, reason)) {
        error = "key script " + Name(path) + ": " + reason;
        return false;
    }
    return true;
}

std::FILE* OpenTrace(const std::string& path, std::string& error) {
    struct stat status;
    // A missing path passes this check and is created by fopen; only an existing file of another
    // kind, such as a folder or a socket, is refused.
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode) &&
        !S_ISCHR(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? "it is a folder"
                                        : "it is not a regular file, a FIFO or a character device";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = std::strerror(errno);
    }
    return file;
}
