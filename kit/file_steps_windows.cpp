// The steps of writing a file in place on Windows: files made with
// CreateFileW so that they may be renamed while open (OutputFile puts the
// new file in place before writing on), moved with MoveFileEx, which
// replaces a file where rename() would refuse to.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kit/file_steps.h"
#include "kit/utf8_path.h"

namespace kit::file_steps {
namespace {

namespace fs = std::filesystem;

// Maps the few Win32 codes the callers tell apart onto errno values; everything else becomes EIO.
int ErrnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        default:
            return EIO;
    }
}

}  // namespace

// `mode` is left untouched, so it stays -1 and MatchMode does nothing.
bool FindTarget(const char* path, std::string& target, int& /*mode*/, std::string* error) {
    std::error_code status;
    const fs::file_status file = fs::status(PathFromUtf8(path), status);
    // A missing path comes back as not_found with `status` set, so it is tested before the error.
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
    target = path;
    return true;
}

int CreateNew(const std::string& path) {
    HANDLE file = CreateFileW(PathFromUtf8(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    // If the CRT cannot wrap the handle, the handle is closed and the new file deleted, and errno
    // is set to EIO.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        DeleteFileW(PathFromUtf8(path).c_str());
        errno = EIO;
    }
    return fd;
}

// Windows has no POSIX permission bits to copy.
void MatchMode(int /*fd*/, int /*mode*/) {}

std::FILE* StreamOn(int fd) {
    return _fdopen(fd, "wb");
}

// _commit flushes the system's buffers for the descriptor to disk.
bool SyncToDisk(std::FILE* stream) {
    return _commit(_fileno(stream)) == 0;
}

long WriteSome(int fd, const char* bytes, std::size_t size) {
    constexpr std::size_t kMost = 1u << 30;  // _write takes an unsigned count
    // For 3 GiB, at most 1 GiB goes per call; WriteAll loops for the rest.
    return _write(fd, bytes, static_cast<unsigned>(size < kMost ? size : kMost));
}

void Close(int fd) {
    _close(fd);
}

void Remove(const std::string& path) {
    DeleteFileW(PathFromUtf8(path).c_str());
}

int ProcessId() {
    return _getpid();
}

Placed PutInPlace(const std::string& from, const std::string& to, bool replace,
                  std::string& reason) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where a file already exists, and that code
    // maps to EEXIST, giving kTaken.
    if (MoveFileExW(PathFromUtf8(from).c_str(), PathFromUtf8(to).c_str(),
                    MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0))) {
        return Placed::kDone;
    }
    const DWORD code = GetLastError();
    if (!replace && ErrnoOf(code) == EEXIST) {
        return Placed::kTaken;
    }
    // Any other failure is reported with the system's text for the code.
    reason = std::system_category().message(static_cast<int>(code));
    return Placed::kFailed;
}

}  // namespace kit::file_steps
