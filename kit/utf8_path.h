// The game keeps every path as UTF-8 text. On Linux that is the path's own
// bytes; on Windows the system's wide (UTF-16) names, which a narrow string
// would pass through the ANSI code page and lose (a user name in Japanese).
#pragma once

#include <filesystem>
#include <string>

namespace kit {

inline std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef _WIN32
// UTF-8 text as the wide text the system's calls take, and back.
inline std::wstring WideFromUtf8(const std::string& text) {
    return PathFromUtf8(text).native();
}

inline std::string Utf8FromWide(const std::wstring& text) {
    return Utf8Of(std::filesystem::path(text));
}
#endif

}  // namespace kit
