// OutputFile on Windows: no FIFOs, sockets or descriptors by name; a
// device (NUL, CON) is written to as a stream, a file is created beside its
// path and moved into place with MoveFileEx.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/file_replacement.h"
#include "kit/output_file.h"
#include "kit/utf8_path.h"

namespace {

namespace fs = std::filesystem;
using kit::PathFromUtf8;
using kit::Utf8Of;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const int written = _write(fd, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A device such as NUL or CON, which the system opens as a stream.
bool IsDevice(const std::string& path) {
    HANDLE handle = CreateFileW(PathFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool device = GetFileType(handle) == FILE_TYPE_CHAR;
    CloseHandle(handle);
    return device;
}

}  // namespace

bool OutputFile::Check(const std::string& given, Rules rules, std::string& error) {
    std::error_code failure;
    const std::string path = Utf8Of(fs::absolute(PathFromUtf8(given), failure));
    if (failure) {
        error = failure.message();
        return false;
    }
    path_ = given;
    where_ = path;
    rules_ = rules;
    stream_ = false;
    if (IsDevice(given)) {
        stream_ = rules.streams;
        where_ = given;
        if (!stream_) {
            error = "it is a device, not a regular file";
        }
        return stream_;
    }
    const fs::file_status status = fs::status(PathFromUtf8(path), failure);
    if (status.type() != fs::file_type::not_found) {
        if (failure) {
            error = failure.message();
            return false;
        }
        if (status.type() == fs::file_type::directory) {
            error = "it is a folder";
            return false;
        }
        if (status.type() != fs::file_type::regular) {
            error = "it is not a regular file";
            return false;
        }
        if (!rules.replace) {
            error = "it exists (--force replaces it)";
            return false;
        }
    }
    // A file will be created beside: try it now, and remove it again.
    std::string probe;
    const int fd = kit::CreateHiddenFileBeside(path, probe);
    if (fd < 0) {
        error = std::string("cannot create a file in its folder (") + std::strerror(errno) + ")";
        return false;
    }
    _close(fd);
    DeleteFileW(PathFromUtf8(probe).c_str());
    return true;
}

int OutputFile::Open(const char*, std::string_view head, std::string& error) {
    const std::string& path = where_;
    if (stream_) {
        const int fd = _wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_BINARY);
        if (fd < 0 || !WriteAll(fd, head)) {
            error = std::strerror(errno);
            if (fd >= 0) {
                _close(fd);
            }
            return -1;
        }
        return fd;
    }
    std::string temporary;
    const int fd = kit::CreateHiddenFileBeside(path, temporary);
    if (fd < 0) {
        error = std::string("cannot create a file in its folder (") + std::strerror(errno) + ")";
        return -1;
    }
    const bool written = WriteAll(fd, head);
    const int reason = errno;
    if (!written || !MoveFileExW(PathFromUtf8(temporary).c_str(), PathFromUtf8(path).c_str(),
                                 rules_.replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        const DWORD code = GetLastError();
        error = !written ? std::strerror(reason)
                : code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                    ? "it exists (--force replaces it)"
                    : std::system_category().message(static_cast<int>(code));
        _close(fd);
        DeleteFileW(PathFromUtf8(temporary).c_str());
        return -1;
    }
    return fd;
}

// The same file: what exists by the system's own comparison, else the same
// place; devices are never the same file as anything.
bool SameFile(const std::string& a, const std::string& b) {
    if (IsDevice(a) || IsDevice(b)) {
        return false;
    }
    std::error_code failure;
    const fs::path pathA = PathFromUtf8(a);
    const fs::path pathB = PathFromUtf8(b);
    if (fs::exists(pathA, failure) && fs::exists(pathB, failure)) {
        return fs::equivalent(pathA, pathB, failure);
    }
    const fs::path first = fs::weakly_canonical(fs::absolute(pathA, failure), failure);
    const fs::path second = fs::weakly_canonical(fs::absolute(pathB, failure), failure);
    return !failure && first == second;
}
