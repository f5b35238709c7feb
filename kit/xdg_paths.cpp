/*
 * Picks a folder from the environment: the XDG variable when it is absolute, else a path under
 * HOME when that is absolute, else nothing.
 */
#include "kit/xdg_paths.h"

#include <cstdlib>
#include <filesystem>

namespace {

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

}  // namespace

std::string XdgFolder(const char* variable, const char* belowHome, const char* subfolder) {
    namespace fs = std::filesystem;
    const char* base = std::getenv(variable);
    if (Absolute(base)) {
        return (fs::path(base) / subfolder).string();
    }
    const char* home = std::getenv("HOME");
    if (Absolute(home)) {
        return (fs::path(home) / belowHome / subfolder).string();
    }
    // Neither variable is absolute, so callers get an empty string.
    return "";
}
