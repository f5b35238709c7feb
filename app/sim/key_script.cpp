/*
 * Parses a key script into runs, each a pass count and a bitmask of held keys, and plays them back
 * one pass at a time as a key source. Parse splits the text into lines, skips blank lines and
 * comments, takes the first well-formed seed line as the seed, and turns every other line into a
 * Run whose bits index kScriptKeys. Read walks the runs, counting passes in `run` and
 * `passesUsed`, and fills a 256-entry array by scan code. Finished repeats the same walk on
 * copies, so asking changes nothing.
 */
#include "app/sim/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/script_keys.h"
#include "app/sim/decimal.h"
#include "app/sim/excerpt.h"
#include "app/sim/sim_limits.h"

namespace {

constexpr std::string_view kSeedLine = "# seed: ";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits on spaces, tabs and CRs, so a CRLF line end leaves no CR in any word and no word is ever
// empty.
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
        // Only the word's letters are upper-cased, so "right" and "Right" match a name stored as
        // "RIGHT"; the lengths must be equal too.
        const bool same = std::equal(
            word.begin(), word.end(), name.begin(), name.end(),
            [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
        if (same) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The seed of a line that reads exactly "# seed: S" (before a CR of a CRLF
// line end); any other line, a malformed seed line too, is none.
std::optional<std::uint32_t> ParseSeedLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // A line shorter than the prefix yields the whole line here, which compares unequal, so it is
    // no seed line.
    if (line.substr(0, kSeedLine.size()) != kSeedLine) {
        return std::nullopt;
    }
    const auto value = ParseDecimal(line.substr(kSeedLine.size()), UINT32_MAX);
    return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

}  // namespace

bool KeyScript::Parse(std::string_view text, std::string& error) {
    runs.clear();
    seed.reset();
    run = 0;
    passesUsed = 0;
    long lineNumber = 0;
    while (!text.empty()) {
        // With no newline left, find gives npos and min turns it into the text's end, so the last
        // line needs no newline and the prefix removal then empties the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";

        // The length is checked before SplitWords runs, and a CR at a CRLF line end counts toward
        // it.
        if (line.size() > kMaxKeyScriptLineBytes) {
            error = where + "longer than " + std::to_string(kMaxKeyScriptLineBytes) +
                    " bytes (the most a line may have)";
            return false;
        }
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // A line whose first word begins with '#' is a comment; once a seed is set, later seed
        // lines are skipped without being parsed.
        if (words[0][0] == '#') {
            if (!seed) {
                seed = ParseSeedLine(line);
            }
            continue;
        }
        const auto passes = ParseDecimal(words[0], static_cast<unsigned long long>(kMaxPasses));
        if (!passes || *passes == 0) {
            error = where + "'" + Excerpt(words[0]) + "' is not a pass count from 1 to " +
                    std::to_string(kMaxPasses);
            return false;
        }
        Run next{static_cast<long>(*passes), 0};
        for (std::size_t w = 1; w < words.size(); ++w) {
            const int key = ParseKey(words[w]);
            if (key < 0) {
                error = where + "unknown key '" + Excerpt(words[w]) +
                        "' (keys are Z, UP, DOWN, LEFT, RIGHT)";
                return false;
            }
            // Keys at indices 0 and 4 give the mask 0b10001 (17); naming a key twice sets the same
            // bit again.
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

bool KeyScript::Finished() const {
    std::size_t next = run;
    long used = passesUsed;
    // Used-up runs are skipped here as in Read, so the script counts as finished right after the
    // last pass of the last run, before another Read.
    while (next < runs.size() && used >= runs[next].passes) {
        ++next;
        used = 0;
    }
    return next == runs.size();
}

void KeyScript::Read(char* keys) {
    // All 256 entries are cleared on every pass, so once the runs are used up no key is down.
    std::memset(keys, 0, 256);
    // Moving on before reading makes the pass after a run's last one take the next run's keys:
    // with runs 2 and 1, passes 1 and 2 read run 0 and pass 3 reads run 1.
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
