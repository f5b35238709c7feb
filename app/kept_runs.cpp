/*
 * Reads, checks, ranks and writes the table of kept runs as text, with no file access of its own.
 * ParseKeptRuns splits lines with SplitTabs, checks each field with the helpers below and sorts by
 * RanksBefore; RankAmong and InsertKeptRun use the same order and the same upper_bound, so the
 * rank one reports is the place the other inserts at.
 */
#include "app/kept_runs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// Compared with the whole first line; getline keeps a trailing carriage return, so a table saved
// with CRLF line ends fails this test.
constexpr const char* kHeading = "# doromoka kept runs";
constexpr std::size_t kMaxNameBytes = 64;

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // When no tab is left, tab is npos and substr takes the rest of the line, so a line yields
        // one more field than it has tabs: "a\tb\t" gives three, the last empty.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

bool ParseYen(const std::string& text, int& yen) {
    // At most ten digits after an optional minus sign, checked before strtoll so spaces or
    // trailing text are refused rather than partly read; "-" alone has zero digits.
    const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    if (digits == 0 || digits > 10 ||
        text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos) {
        return false;
    }
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // The bound is symmetric, so "-2147483648" passes the digit count yet is refused here.
    if (errno != 0 || value < -2147483647LL || value > 2147483647LL) {
        return false;
    }
    yen = static_cast<int>(value);
    return true;
}

// "YYYY-MM-DD HH:MM:SS", digits where the pattern has 9.
bool IsDate(const std::string& text) {
    const std::string pattern = "9999-99-99 99:99:99";
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Only the shape is checked: digits where the pattern has 9 and the same separators
        // elsewhere, not whether a month or hour is in range.
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

bool IsVersion(const std::string& text) {
    // Printable ASCII above the space, so no tab or control byte can enter the version and split
    // its line.
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

}  // namespace

bool RanksBefore(const KeptRun& a, const KeptRun& b) {
    if (a.yen != b.yen) {
        return a.yen > b.yen;
    }
    // The fixed-width, zero-padded date compares as text in time order.
    return a.date < b.date;
}

int RankAmong(const std::vector<KeptRun>& runs, const KeptRun& run) {
    // After every run that ranks before it or with it: a tie goes to the
    // run kept first.
    const auto at = std::upper_bound(runs.begin(), runs.end(), run, RanksBefore);
    // Example: with yens 500, 300, 300, a new 300 of a later date lands after both 300s at index
    // 3, rank 4; landing at index 10 gives rank 11, reported as 0.
    const auto rank = static_cast<std::size_t>(at - runs.begin()) + 1;
    return rank <= kKeptRunCount ? static_cast<int>(rank) : 0;
}

std::vector<KeptRun> InsertKeptRun(std::vector<KeptRun>& runs, const KeptRun& run) {
    runs.insert(std::upper_bound(runs.begin(), runs.end(), run, RanksBefore), run);
    std::vector<KeptRun> dropped;
    // The new run may itself land eleventh and come straight back in `dropped`.
    while (runs.size() > kKeptRunCount) {
        dropped.push_back(runs.back());
        runs.pop_back();
    }
    return dropped;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameBytes && name[0] != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
           });
}

bool ParseKeptRuns(const std::string& text, std::vector<KeptRun>& runs, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeading) {
        error =
            "not a table of kept runs (its first line is not \"" + std::string(kHeading) + "\")";
        return false;
    }
    std::vector<KeptRun> parsed;
    for (int number = 2; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != 5) {
            error = where + "not five fields separated by tabs";
            return false;
        }
        KeptRun run;
        std::string problem;
        run.good = fields[1] == "good";
        run.date = fields[2];
        run.version = fields[3];
        run.recording = fields[4];
        if (!ParseYen(fields[0], run.yen)) {
            problem = where + "the yen is not a whole number";
        } else if (fields[1] != "good" && fields[1] != "bad") {
            problem = where + "the ending is neither good nor bad";
        } else if (!IsDate(run.date)) {
            problem = where + "the date is not YYYY-MM-DD HH:MM:SS";
        } else if (!IsVersion(run.version)) {
            problem = where + "the version is not a short word";
        } else if (!IsPlainFileName(run.recording)) {
            problem = where + "the recording is not a plain file name";
        } else if (std::any_of(parsed.begin(), parsed.end(), [&](const KeptRun& other) {
                       return other.recording == run.recording;
                   })) {
            problem = where + "the recording is named twice";
        } else if (parsed.size() == kKeptRunCount) {
            problem = where + "more than " + std::to_string(kKeptRunCount) + " runs";
        }
        if (!problem.empty()) {
            error = problem;
            return false;
        }
        parsed.push_back(run);
    }
    // Lines out of order are put in rank order; the stable sort keeps file order among runs equal
    // in yen and date.
    std::stable_sort(parsed.begin(), parsed.end(), RanksBefore);
    // `runs` is assigned only here, so a failed parse leaves the caller's vector as it was.
    runs = parsed;
    return true;
}

std::string FormatKeptRuns(const std::vector<KeptRun>& runs) {
    std::string text = std::string(kHeading) + "\n";
    text += "# yen, ending, date, version, recording; best first. Written by the game.\n";
    for (const KeptRun& run : runs) {
        text += std::to_string(run.yen) + "\t" + (run.good ? "good" : "bad") + "\t" + run.date +
                "\t" + run.version + "\t" + run.recording + "\n";
    }
    return text;
}

std::optional<int> KeptRunRank(const std::string& text) {
    if (text == "best") {
        return 1;
    }
    for (std::size_t rank = 1; rank <= kKeptRunCount; ++rank) {
        // Only the exact text matches, so "01" or " 1" name no rank.
        if (text == std::to_string(rank)) {
            return static_cast<int>(rank);
        }
    }
    return std::nullopt;
}
