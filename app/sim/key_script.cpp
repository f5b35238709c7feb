#include "app/sim/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/key_hold.h"

namespace {

struct KeyName {
    const char* name;
    int scanCode;
};
constexpr KeyName kKeyNames[] = {
    {"Z", key::Z}, {"UP", key::Up}, {"DOWN", key::Down}, {"LEFT", key::Left}, {"RIGHT", key::Right},
};
constexpr long kMaxPasses = 1000000000;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// A positive decimal count, or -1.
long ParseCount(std::string_view word) {
    if (word.empty() || word.size() > 10) {
        return -1;
    }
    long value = 0;
    for (const char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxPasses ? value : -1;
}

int ParseKey(std::string_view word) {
    for (const KeyName& key : kKeyNames) {
        const std::string_view name = key.name;
        const bool same = std::equal(
            word.begin(), word.end(), name.begin(), name.end(),
            [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
        if (same) {
            return key.scanCode;
        }
    }
    return -1;
}

}  // namespace

bool KeyScript::Parse(std::string_view text, std::string& error) {
    runs.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;

        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        Run next{ParseCount(words[0]), {}};
        if (next.passes < 0) {
            error = "line " + std::to_string(lineNumber) + ": '" + std::string(words[0]) +
                    "' is not a positive pass count";
            return false;
        }
        for (std::size_t w = 1; w < words.size(); ++w) {
            const int scanCode = ParseKey(words[w]);
            if (scanCode < 0) {
                error = "line " + std::to_string(lineNumber) + ": unknown key '" +
                        std::string(words[w]) + "' (keys are Z, UP, DOWN, LEFT, RIGHT)";
                return false;
            }
            next.scanCodes.push_back(scanCode);
        }
        runs.push_back(std::move(next));
    }
    return true;
}

void KeyScript::Read(char* keys) {
    std::memset(keys, 0, 256);
    while (run < runs.size() && passesUsed >= runs[run].passes) {
        ++run;
        passesUsed = 0;
    }
    if (run == runs.size()) {
        return;
    }
    for (const int scanCode : runs[run].scanCodes) {
        keys[scanCode] = 1;
    }
    ++passesUsed;
}
