// ReadAtMost on Windows: no FIFOs to wait for, and standard input read
// as bytes.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/bounded_read.h"
#include "kit/utf8_path.h"

namespace {

// The chunk size is capped so the text never holds more than limit + 1 bytes, and holding limit +
// 1 ends the loop as too long. Example: with limit 10, at most 11 bytes are read, and an 11th byte
// means refusal.
bool ReadFrom(std::FILE* file, std::size_t limit, std::string& text, std::string& error) {
    text.clear();
    char chunk[65536];
    while (text.size() <= limit) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - text.size());
        const std::size_t got = std::fread(chunk, 1, want, file);
        text.append(chunk, got);
        // A short read means either the end of the file or an error; ferror tells them apart.
        if (got < want) {
            if (std::ferror(file) != 0) {
                error = std::strerror(errno);
                return false;
            }
            return true;
        }
    }
    // The text is cleared so a refused input leaves no partial content.
    error = "it is longer than " + std::to_string(limit) + " bytes (the most allowed)";
    text.clear();
    return false;
}

}  // namespace

bool ReadAtMost(const std::string& path, std::size_t limit, std::string& text, std::string& error) {
    if (path == "-") {
        // Binary mode keeps standard input's bytes as they are, with no line-ending translation.
        _setmode(_fileno(stdin), _O_BINARY);
        return ReadFrom(stdin, limit, text, error);
    }
    std::error_code status;
    // If the check itself fails, it sets status and returns false, so the open below reports the
    // error.
    if (std::filesystem::is_directory(kit::PathFromUtf8(path), status)) {
        error = "it is a folder";
        return false;
    }
    // The UTF-8 path is converted to a wide path so _wfopen can open non-ASCII names.
    std::FILE* file = _wfopen(kit::PathFromUtf8(path).c_str(), L"rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = ReadFrom(file, limit, text, error);
    std::fclose(file);
    return ok;
}
