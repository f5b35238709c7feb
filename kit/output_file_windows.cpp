// OutputFile on Windows: no FIFOs, sockets or descriptors by name; a
// device (NUL, CON) is written to as a stream.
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
    // A file will be created beside: try it now.
    return kit::CanCreateBeside(path, error);
}

int OutputFile::Open(const char*, std::string_view head, std::string& error) {
    const std::string& path = where_;
    if (stream_) {
        const int fd = _wopen(PathFromUtf8(path).c_str(), _O_WRONLY | _O_BINARY);
        if (fd < 0 || !kit::WriteAll(fd, head)) {
            error = std::strerror(errno);
            if (fd >= 0) {
                _close(fd);
            }
            return -1;
        }
        return fd;
    }
    return kit::CreateInPlace(path, head, rules_.replace, error);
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
