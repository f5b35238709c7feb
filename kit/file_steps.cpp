// The steps of writing a file in place on POSIX.
#include "kit/file_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit::file_steps {
namespace {

std::string Reason() {
    return std::strerror(errno);
}

}  // namespace

// lstat looks at the entry itself, so a link is seen as a link; ENOENT means a new file, and
// `mode` stays -1.
bool FindTarget(const char* path, std::string& target, int& mode, std::string* error) {
    struct stat entry;
    if (lstat(path, &entry) != 0) {
        if (errno != ENOENT) {
            *error = Reason();
            return false;
        }
        target = path;
        return true;
    }
    struct stat file = entry;
    // stat follows the link, so the checks below apply to the file it leads to.
    if (S_ISLNK(entry.st_mode) && stat(path, &file) != 0) {
        *error = errno == ENOENT ? "it is a symbolic link that leads nowhere" : Reason();
        return false;
    }
    if (!S_ISREG(file.st_mode)) {
        *error = S_ISDIR(file.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    // A file the process cannot write is refused before any temporary file is made.
    if (access(path, W_OK) != 0) {
        *error = Reason();
        return false;
    }
    // The link is resolved with realpath, so the rename replaces the file it leads to and leaves
    // the link in place.
    if (S_ISLNK(entry.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved == nullptr) {
            *error = Reason();
            return false;
        }
        target = resolved;
        std::free(resolved);
    } else {
        target = path;
    }
    // Keeps only the permission bits: an st_mode of 0100644 gives 0644.
    mode = static_cast<int>(file.st_mode & 0777);
    return true;
}

int CreateNew(const std::string& path) {
    // O_EXCL with O_CREAT fails with EEXIST on any existing entry, a link included; 0666 is then
    // reduced by the umask.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

void MatchMode(int fd, int mode) {
    // A failing fchmod is ignored, leaving the new file with its default bits.
    if (mode >= 0) {
        (void)fchmod(fd, static_cast<mode_t>(mode));
    }
}

std::FILE* StreamOn(int fd) {
    return fdopen(fd, "wb");
}

bool SyncToDisk(std::FILE* stream) {
    return fsync(fileno(stream)) == 0;
}

long WriteSome(int fd, const char* bytes, std::size_t size) {
    return static_cast<long>(write(fd, bytes, size));
}

void Close(int fd) {
    close(fd);
}

void Remove(const std::string& path) {
    unlink(path.c_str());
}

int ProcessId() {
    return static_cast<int>(getpid());
}

Placed PutInPlace(const std::string& from, const std::string& to, bool replace,
                  std::string& reason) {
    bool placed = false;
    if (replace) {
        placed = std::rename(from.c_str(), to.c_str()) == 0;
    } else {
#ifdef RENAME_NOREPLACE
        placed = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
        // EINVAL or ENOSYS mean the flag is not supported, and only they fall through to the link
        // below; EEXIST ends the attempt here.
        const bool tried = placed || (errno != EINVAL && errno != ENOSYS);
#else
        const bool tried = false;
#endif
        // A file system without renameat2's flags: a hard link fails where
        // a file is, as the rename should have.
        if (!tried && link(from.c_str(), to.c_str()) == 0) {
            // The link now names the file, so dropping the temporary name completes the move.
            unlink(from.c_str());
            placed = true;
        }
    }
    if (placed) {
        return Placed::kDone;
    }
    // errno comes from whichever of renameat2 or link ran last.
    if (!replace && errno == EEXIST) {
        return Placed::kTaken;
    }
    reason = Reason();
    return Placed::kFailed;
}

}  // namespace kit::file_steps
