// FolderLock on Windows, which locks byte ranges of open files but not
// folders: a folder is locked through a hidden file in it, ".lock".
#include <windows.h>

#include <filesystem>

#include "kit/folder_lock.h"
#include "kit/utf8_path.h"

FolderLock::FolderLock(const std::string& path, On on) {
    const std::filesystem::path file =
        on == On::kFolder ? kit::PathFromUtf8(path) / ".lock" : kit::PathFromUtf8(path);
    HANDLE opened =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return;  // no lock, and no wait
    }
    // The whole file's first byte, held until the handle closes; waits
    // for another game's turn.
    OVERLAPPED first{};
    if (!LockFileEx(opened, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &first)) {
        CloseHandle(opened);
        return;
    }
    handle_ = opened;
}

FolderLock::~FolderLock() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));  // lets the lock go
    }
}
