#pragma once

#include <optional>
#include <string_view>

// The value of `text` as a plain decimal (digits only, leading zeros
// allowed) if it is at most `max`.
inline std::optional<unsigned long long> ParseDecimal(std::string_view text,
                                                      unsigned long long max) {
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned long long>(c - '0');
        if (value > max) {
            return std::nullopt;
        }
    }
    return value;
}
