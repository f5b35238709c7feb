// Writes compiled gettext catalogues (.mo) in memory, as msgfmt lays them
// out, so that a test can make good and broken ones.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mofile {

using Entries = std::vector<std::pair<std::string, std::string>>;  // message, translation

inline void PutWord(std::string& out, std::size_t at, std::uint32_t word, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out[at + i] = static_cast<char>(word >> shift & 0xFF);
    }
}

// A catalogue of `entries` (the header entry first, if any), little-endian
// unless `bigEndian`.
inline std::string Make(const Entries& entries, bool bigEndian = false) {
    const std::size_t n = entries.size();
    const std::size_t messages = 28, translations = messages + 8 * n;
    std::string out(translations + 8 * n, '\0');
    PutWord(out, 0, 0x950412deu, bigEndian);
    PutWord(out, 4, 0, bigEndian);
    PutWord(out, 8, static_cast<std::uint32_t>(n), bigEndian);
    PutWord(out, 12, static_cast<std::uint32_t>(messages), bigEndian);
    PutWord(out, 16, static_cast<std::uint32_t>(translations), bigEndian);
    PutWord(out, 20, 0, bigEndian);  // no hash table
    PutWord(out, 24, static_cast<std::uint32_t>(out.size()), bigEndian);
    auto add = [&](std::size_t table, const std::string& text) {
        PutWord(out, table, static_cast<std::uint32_t>(text.size()), bigEndian);
        PutWord(out, table + 4, static_cast<std::uint32_t>(out.size()), bigEndian);
        out += text;
        out += '\0';
    };
    for (std::size_t i = 0; i < n; ++i) {
        add(messages + 8 * i, entries[i].first);
    }
    for (std::size_t i = 0; i < n; ++i) {
        add(translations + 8 * i, entries[i].second);
    }
    return out;
}

}  // namespace mofile
