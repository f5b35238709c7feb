#pragma once

#include <string>

// Holds an exclusive lock (flock; LockFileEx on Windows) while it lives, so that processes writing
// one folder at the same moment take turns. The lock is on the folder itself
// (kFolder: for a folder whose files are replaced at every write) or on a
// lock file in it (kLockFile: `path` is that file, made when missing, never
// through a link). No lock, and no wait, when it cannot be opened.
class FolderLock {
  public:
    enum class On { kFolder, kLockFile };

    FolderLock(const std::string& path, On on);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};
