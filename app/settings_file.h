// What the settings file needs of the system (app/settings_file.cpp on
// Linux, settings_file_windows.cpp on Windows): where it is and how it is
// read are declared in app/settings.h; here, the lock on its folder.
#pragma once

#include <string>

#include "kit/folder_lock.h"

// A settings file is a few lines; anything much larger is not one.
constexpr long kMaxSettingsBytes = 64 * 1024;

// Holds an exclusive lock on the settings file's folder while it lives, so
// that games saving at the same moment take turns. The folder, not the file:
// the file is replaced by another at every save.
class SettingsFolderLock {
  public:
    explicit SettingsFolderLock(const std::string& path);
    ~SettingsFolderLock();
    SettingsFolderLock(const SettingsFolderLock&) = delete;
    SettingsFolderLock& operator=(const SettingsFolderLock&) = delete;

  private:
    FolderLock lock_;
};
