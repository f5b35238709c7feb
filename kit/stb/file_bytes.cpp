/*
 * Reads a whole file into a byte vector, seeking to its end to learn the size and refusing sizes
 * past kMaxFileBytes before allocating.
 */
#include "kit/stb/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/utf8_path.h"

namespace kit {

bool ReadFileBytes(const char* path, std::vector<unsigned char>& bytes, std::string* error) {
#ifdef _WIN32
    std::FILE* file = _wfopen(PathFromUtf8(path).c_str(), L"rb");  // a UTF-8 name
#else
    std::FILE* file = std::fopen(path, "rb");
#endif
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // A negative ftell or a size over the limit fails here, before resize; the error message then
    // tells an oversized file apart from any other failure.
    ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) {
        *error = size > kMaxFileBytes ? "file too large" : "cannot read the file";
    }
    return ok;
}

}  // namespace kit
