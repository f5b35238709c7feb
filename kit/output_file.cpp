#include "kit/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "kit/excerpt.h"
#include "kit/file_replacement.h"

namespace {

// File names are echoed longer than other words, but still cut.
constexpr std::size_t kNameExcerpt = 200;
// How long a FIFO's reader is waited for before the wait is said.
constexpr auto kQuietWait = std::chrono::seconds(1);

std::string Reason() {
    return std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a kind of file other than a regular one is, for the messages.
const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

// The same file: "device:inode" of what exists, else the place it will have.
std::string Identity(const std::string& path, bool& comparable) {
    comparable = true;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        comparable = !S_ISCHR(info.st_mode);
        return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    }
    char* folder = realpath(FolderOf(path).c_str(), nullptr);
    if (folder == nullptr) {
        return "/" + path;
    }
    std::string place = std::string(folder) + "/" + BaseOf(path);
    std::free(folder);
    return "/" + place;
}

// Whether `path` names a descriptor the program was given (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N): what it leads to is written as it is, even a
// regular file, since replacing the name would replace a link of the system.
bool NamesADescriptor(const std::string& path) {
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (path.starts_with(prefix)) {
            return true;
        }
    }
    char target[64];
    const ssize_t size = readlink(path.c_str(), target, sizeof target - 1);
    return size > 0 &&
           std::string_view(target, static_cast<std::size_t>(size)).starts_with("/proc/self/fd/");
}

}  // namespace

bool OutputFile::Check(const std::string& given, Rules rules, std::string& error) {
    // Kept whole: the program may change its current folder before Open.
    std::error_code failure;
    const std::string path = std::filesystem::absolute(given, failure).string();
    if (failure) {
        error = failure.message();
        return false;
    }
    path_ = given;
    where_ = path;
    rules_ = rules;
    stream_ = false;
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            error = Reason();
            return false;
        }
    } else {
        struct stat file;
        const bool leads = stat(path.c_str(), &file) == 0;
        if (leads && !S_ISDIR(file.st_mode) && NamesADescriptor(path)) {
            stream_ = rules.streams;
            if (!stream_) {
                error = "it names an open file descriptor, not a file";
            }
            return stream_;
        }
        if (leads && !S_ISREG(file.st_mode)) {
            stream_ = rules.streams && (S_ISFIFO(file.st_mode) || S_ISCHR(file.st_mode));
            if (stream_) {
                return true;
            }
            error = KindName(file.st_mode);
            return false;
        }
        if (!rules.replace) {
            error = "it exists (--force replaces it)";
            return false;
        }
    }
    // A file will be created beside: try it now.
    return kit::CanCreateBeside(path, error);
}

int OutputFile::Open(const char* program, std::string_view head, std::string& error) {
    const std::string& path = where_;
    if (stream_) {
        // Without blocking first: a FIFO nobody reads yet would hold the
        // program without a word.
        const auto start = std::chrono::steady_clock::now();
        int fd = -1;
        while ((fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC)) < 0 &&
               errno == ENXIO && std::chrono::steady_clock::now() - start < kQuietWait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (fd < 0 && errno == ENXIO) {
            std::fprintf(stderr, "%s: waiting for a reader of the FIFO %s\n", program,
                         kit::Excerpt(path_, kNameExcerpt).c_str());
            fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        } else if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        }
        if (fd < 0 || !kit::WriteAll(fd, head)) {
            error = Reason();
            if (fd >= 0) {
                close(fd);
            }
            return -1;
        }
        return fd;
    }
    return kit::CreateInPlace(path, head, rules_.replace, error);
}

bool SameFile(const std::string& a, const std::string& b) {
    bool aComparable = false;
    bool bComparable = false;
    const std::string first = Identity(a, aComparable);
    const std::string second = Identity(b, bComparable);
    return aComparable && bComparable && first == second;
}
