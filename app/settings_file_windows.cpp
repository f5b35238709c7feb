// The settings file on Windows: %APPDATA%\doromoka\settings.conf, its
// folder's turns taken through a lock on a hidden file in it.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/settings.h"
#include "app/settings_file.h"
#include "kit/utf8_path.h"

namespace fs = std::filesystem;

bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem) {
    std::error_code error;
    const fs::file_status status = fs::status(kit::Utf8Path(path), error);
    if (error || status.type() == fs::file_type::not_found) {
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        problem = "not a regular file";
        return false;
    }
    if (fs::file_size(path, error) > static_cast<std::uintmax_t>(kMaxSettingsBytes)) {
        problem = "too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;  // unreadable: no message
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (text.size() > static_cast<std::size_t>(kMaxSettingsBytes)) {
        problem = "too large";
        return false;
    }
    return !in.bad();
}

std::string SettingsPath() {
    const char* roaming = std::getenv("APPDATA");
    if (roaming == nullptr || !kit::Utf8Path(roaming).is_absolute()) {
        return "";
    }
    return (kit::Utf8Path(roaming) / "doromoka" / "settings.conf").string();
}

SettingsFolderLock::SettingsFolderLock(const std::string& path) {
    const std::string lock = (kit::Utf8Path(path).parent_path() / ".settings.lock").string();
    HANDLE file = CreateFileA(lock.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;  // saved without taking turns, as where the folder cannot be locked
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        CloseHandle(file);
        return;
    }
    handle_ = file;
}

SettingsFolderLock::~SettingsFolderLock() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));  // lets the lock go
    }
}
