#include "kit/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

std::string Reason() {
    return std::strerror(errno);
}

// The regular file that writing `path` replaces: `path` itself, or the file
// a symbolic link there leads to. `mode` gets the permission bits of an
// existing file, or stays -1 for a new one.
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
    if (S_ISLNK(entry.st_mode) && stat(path, &file) != 0) {
        *error = errno == ENOENT ? "it is a symbolic link that leads nowhere" : Reason();
        return false;
    }
    if (!S_ISREG(file.st_mode)) {
        *error = S_ISDIR(file.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    if (access(path, W_OK) != 0) {
        *error = Reason();
        return false;
    }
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
    mode = static_cast<int>(file.st_mode & 0777);
    return true;
}

}  // namespace

int CreateHiddenFileBeside(const std::string& target, std::string& temporary) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Cut so that the name stays within the file system's limit.
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 64);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const unsigned long long tag = static_cast<unsigned long long>(now) * 2654435761u ^
                                       static_cast<unsigned long long>(getpid()) << 20 ^ ++counter;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx", tag & 0xFFFFFFFFFFFFull);
        temporary = folder + "." + base + suffix;
        const int fd =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

FileReplacement::~FileReplacement() {
    Discard();
}

bool FileReplacement::Begin(const char* path, std::string* error) {
    Discard();
    int mode = -1;
    if (!FindTarget(path, target_, mode, error)) {
        return false;
    }
    const int fd = CreateHiddenFileBeside(target_, temporary_);
    if (fd < 0) {
        *error = "cannot create a file in its folder (" + Reason() + ")";
        temporary_.clear();
        return false;
    }
    if (mode >= 0) {
        (void)fchmod(fd, static_cast<mode_t>(mode));  // as the file it replaces, where allowed
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        *error = Reason();
        close(fd);
        Discard();
        return false;
    }
    return true;
}

bool FileReplacement::Commit(std::string* error) {
    if (stream_ == nullptr) {
        *error = "nothing to write";
        return false;
    }
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (!ok) {
        *error = "a write failed (" + Reason() + ")";
    }
    // On disk before it takes the old file's place, so that a crash leaves
    // the old file or the new one, never an empty one.
    if (ok && fsync(fileno(stream_)) != 0) {
        ok = false;
        *error = Reason();
    }
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        *error = Reason();
    }
    stream_ = nullptr;
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        *error = Reason();
    }
    if (!ok) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void FileReplacement::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool CanReplaceFile(const char* path, std::string* error) {
    FileReplacement probe;
    return probe.Begin(path, error);
}

}  // namespace kit
