/*
 * Opens the folder or the lock file and blocks in flock until the exclusive lock is held, retrying
 * on EINTR; closing the descriptor releases it.
 */
#include "kit/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

FolderLock::FolderLock(const std::string& path, On on) {
    fd_ = on == On::kFolder ? open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                            : open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        close(fd_);  // lets the lock go
    }
}
