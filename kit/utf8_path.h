// A std::filesystem path from a string of the programs' own, which holds
// UTF-8 on every system (on Windows the programs' code page is UTF-8).
// Made from a plain std::string, libstdc++ on Windows reads each byte as a
// letter of its own (Latin-1) but writes the path back as UTF-8, so a path
// with any letter beyond ASCII would name another file; on Linux the bytes
// are the path either way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

inline std::filesystem::path Utf8Path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace kit
