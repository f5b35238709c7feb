// The settings file on Windows: %APPDATA%\doromoka\settings.conf, its
// folder's turns taken through a lock on a hidden file in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/settings.h"
#include "app/settings_file.h"
#include "kit/roaming_folder.h"
#include "kit/utf8_path.h"

namespace fs = std::filesystem;

bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem) {
    const fs::path file = kit::PathFromUtf8(path);
    std::error_code error;
    // fs::status follows a symbolic link, so a link to a regular file passes; a status error or a
    // missing file returns false with no problem.
    const fs::file_status status = fs::status(file, error);
    if (error || status.type() == fs::file_type::not_found) {
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        problem = "not a regular file";
        return false;
    }
    if (fs::file_size(file, error) > static_cast<std::uintmax_t>(kMaxSettingsBytes)) {
        problem = "too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;  // unreadable: no message
    }
    // Binary mode keeps the carriage returns in the text for Trim to strip.
    text.assign(std::istreambuf_iterator<char>(in), {});
    // Checked again after reading, since the file can grow after the size check.
    if (text.size() > static_cast<std::size_t>(kMaxSettingsBytes)) {
        problem = "too large";
        return false;
    }
    // Reaching the end sets eofbit, not badbit, so only a read error gives false here, with no
    // problem.
    return !in.bad();
}

std::string SettingsPath() {
    return kit::RoamingFolder("doromoka\\settings.conf");
}

SettingsFolderLock::SettingsFolderLock(const std::string& path)
    : lock_(kit::Utf8Of(kit::PathFromUtf8(path).parent_path() / ".settings.lock"),
            FolderLock::On::kLockFile) {}

SettingsFolderLock::~SettingsFolderLock() = default;
