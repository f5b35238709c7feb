/*
 * Parses key scripts into runs of passes, each with a key bitmask, and plays them back one pass at
 * a time as a key source. Parse resets all playback state; Read walks the runs with the run index
 * and the passes used in it, and Finished looks ahead over the same two fields without changing
 * them.
 */
#include "replay/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kit/decimal.h"
#include "kit/excerpt.h"
#include "replay/script_keys.h"
#include "replay/script_limits.h"

namespace {

// The carriage return counts as a blank so that CRLF files split and trim like LF ones.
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

// The index of the key called `word` in kScriptKeys, or -1.
int ParseKey(std::string_view word) {
    for (std::size_t i = 0; i < std::size(kScriptKeys); ++i) {
        const std::string_view name = kScriptKeys[i].name;
        // Only the word is uppercased, since the names are stored in capitals; the lengths must
        // match too, so "rig" or "RIGHTS" is no key.
        const bool same = std::equal(
            word.begin(), word.end(), name.begin(), name.end(),
            [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
        if (same) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// `text` begins with `prefix`, in any letter case.
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

SeedLine ReadSeedLine(std::string_view line) {
    constexpr std::string_view kSeedWord = "seed:";
    SeedLine result;
    std::string_view text = TrimBlanks(line);
    if (text.empty() || text.front() != '#') {
        return result;
    }
    text = TrimBlanks(text.substr(1));
    if (!StartsWithFolded(text, kSeedWord)) {
        return result;
    }
    // From here the line claims to be a seed line, so a bad value below makes the caller reject
    // the script.
    result.claimed = true;
    // Bounded by UINT32_MAX; trimming first lets "# Seed:  42\r" read as 42.
    const auto value = ParseDecimal(TrimBlanks(text.substr(kSeedWord.size())), UINT32_MAX);
    if (value) {
        result.seed = static_cast<std::uint32_t>(*value);
    }
    return result;
}

bool KeyScript::Parse(std::string_view text, std::string& error) {
    runs.clear();
    seed.reset();
    run = 0;
    passesUsed = 0;
    long lineNumber = 0;
    while (!text.empty()) {
        // find gives npos on a last line without a newline; min turns that into the rest of the
        // text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";

        // Checked before splitting, so even a blank or comment line may not exceed the limit.
        if (line.size() > kMaxKeyScriptLineBytes) {
            error = where + "longer than " + std::to_string(kMaxKeyScriptLineBytes) +
                    " bytes (the most a line may have)";
            return false;
        }
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // The first word's first character decides a comment, so "   #x" is a comment, but "60 #
        // note" is a run whose key "#" is unknown.
        if (words[0][0] == '#') {
            const SeedLine seedLine = ReadSeedLine(line);
            if (seedLine.claimed && !seedLine.seed) {
                error = where + "'" + kit::Excerpt(TrimBlanks(line)) +
                        "' is not a seed line (# seed: S, with S from 0 to 4294967295)";
                return false;
            }
            // A plain comment gives no seed, so the first well-formed seed line wins even after
            // other comments; later seed lines are still checked but ignored.
            if (!seed) {
                seed = seedLine.seed;
            }
            continue;
        }
        const auto passes = ParseDecimal(words[0], static_cast<unsigned long long>(kMaxPasses));
        if (!passes || *passes == 0) {
            error = where + "'" + kit::Excerpt(words[0]) + "' is not a pass count from 1 to " +
                    std::to_string(kMaxPasses);
            return false;
        }
        Run next{static_cast<long>(*passes), 0};
        for (std::size_t w = 1; w < words.size(); ++w) {
            const int key = ParseKey(words[w]);
            if (key < 0) {
                error = where + "unknown key '" + kit::Excerpt(words[w]) +
                        "' (keys are Z, UP, DOWN, LEFT, RIGHT)";
                return false;
            }
            next.keys |= 1u << key;
        }
        runs.push_back(next);
    }
    return true;
}

long long KeyScript::TotalPasses() const {
    long long total = 0;
    for (const Run& each : runs) {
        total += each.passes;
    }
    return total;
}

// Skips used-up runs on copies of the position, so an empty script, or one read to its last pass,
// counts as finished before the next Read.
bool KeyScript::Finished() const {
    std::size_t next = run;
    long used = passesUsed;
    while (next < runs.size() && used >= runs[next].passes) {
        ++next;
        used = 0;
    }
    return next == runs.size();
}

void KeyScript::Read(char* keys) {
    // Cleared first, so once every run is used up each further pass reports no key held.
    std::memset(keys, 0, 256);
    while (run < runs.size() && passesUsed >= runs[run].passes) {
        ++run;
        passesUsed = 0;
    }
    if (run == runs.size()) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kScriptKeys); ++i) {
        if ((runs[run].keys & 1u << i) != 0) {
            keys[kScriptKeys[i].scanCode] = 1;
        }
    }
    ++passesUsed;
}
