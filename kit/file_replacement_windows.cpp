// FileReplacement on Windows: the new file takes the old one's place with
// MoveFileEx, which replaces a file where rename() would refuse to.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/file_replacement.h"
#include "kit/utf8_path.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Turns a GetLastError code into the system's message text.
std::string SystemReason(DWORD code) {
    return std::system_category().message(static_cast<int>(code));
}

// The regular file that writing `path` replaces.
bool FindTarget(const char* path, std::string& target, std::string* error) {
    // std::filesystem::status follows links. A missing path yields file_type::not_found with
    // `status` set, so that case is checked first and treated as a new file rather than an error.
    std::error_code status;
    const fs::file_status file = fs::status(PathFromUtf8(path), status);
    if (file.type() == fs::file_type::not_found) {
        target = path;
        return true;
    }
    if (status) {
        *error = status.message();
        return false;
    }
    if (file.type() != fs::file_type::regular) {
        *error =
            file.type() == fs::file_type::directory ? "it is a folder" : "it is not a regular file";
        return false;
    }
    // Windows keeps `path` itself as the target; no permission bits are carried over.
    target = path;
    return true;
}

}  // namespace

// Opened so that the file may be renamed while it is open (OutputFile puts
// the new file in place before writing on).
int CreateHiddenFileBeside(const std::string& target, std::string& temporary) {
    const std::size_t slash = target.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 64);
    static unsigned counter = 0;
    // Same naming scheme as on POSIX: a clock, process id and counter tag, retried up to 100 times
    // on collision.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const unsigned long long tag = static_cast<unsigned long long>(now) * 2654435761u ^
                                       static_cast<unsigned long long>(_getpid()) << 20 ^ ++counter;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx", tag & 0xFFFFFFFFFFFFull);
        temporary = folder + "." + base + suffix;
        HANDLE file = CreateFileW(PathFromUtf8(temporary).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // On success _open_osfhandle owns the handle; on failure the handle is closed and the
            // file deleted, so nothing is left behind.
            const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
            if (fd < 0) {
                CloseHandle(file);
                DeleteFileW(PathFromUtf8(temporary).c_str());
            }
            return fd;
        }
        const DWORD code = GetLastError();
        // A collision loops for a new name; other codes map to EACCES, ENOENT or EIO and end the
        // attempt.
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            errno = code == ERROR_ACCESS_DENIED    ? EACCES
                    : code == ERROR_PATH_NOT_FOUND ? ENOENT
                                                   : EIO;
            return -1;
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
    if (!FindTarget(path, target_, error)) {
        return false;
    }
    const int fd = CreateHiddenFileBeside(target_, temporary_);
    if (fd < 0) {
        *error = std::string("cannot create a file in its folder (") + std::strerror(errno) + ")";
        temporary_.clear();
        return false;
    }
    // Binary mode, so the CRT writes the bytes without newline translation.
    stream_ = _fdopen(fd, "wb");
    if (stream_ == nullptr) {
        *error = std::strerror(errno);
        _close(fd);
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
    // Steps in the same order as on POSIX, with _commit doing the sync; the first failure's text
    // is the one kept.
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (!ok) {
        *error = std::string("a write failed (") + std::strerror(errno) + ")";
    }
    // On disk before it takes the old file's place.
    if (ok && _commit(_fileno(stream_)) != 0) {
        ok = false;
        *error = std::strerror(errno);
    }
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        *error = std::strerror(errno);
    }
    stream_ = nullptr;
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite the target, and MOVEFILE_WRITE_THROUGH
    // returns only once the move has reached the disk.
    if (ok && !MoveFileExW(PathFromUtf8(temporary_).c_str(), PathFromUtf8(target_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        *error = SystemReason(GetLastError());
    }
    if (!ok) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

// Safe to call twice: each part clears its own state after releasing it.
void FileReplacement::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        DeleteFileW(PathFromUtf8(temporary_).c_str());
        temporary_.clear();
    }
}

// Begin succeeds or fails without touching the target; the probe's destructor deletes the empty
// temporary file.
bool CanReplaceFile(const char* path, std::string* error) {
    FileReplacement probe;
    return probe.Begin(path, error);
}

}  // namespace kit
