// The table of the ten best runs played in the window, each with the key
// script that replays it. The table is a text file, one run a line, best
// first, its fields separated by tabs:
//
//   # doromoka kept runs
//   213400<TAB>good<TAB>2026-12-16 06:40:12<TAB>1.0.0<TAB>run-20261216-064012.keys
//
// yen taken, the ending (good or bad), the local date and time the round
// ended, the game's version, and the recording's file name in the same
// folder. Lines starting with `#` are comments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t kKeptRunCount = 10;

struct KeptRun {
    int yen = 0;
    bool good = false;      // the round earned the good ending
    std::string date;       // "YYYY-MM-DD HH:MM:SS", local time
    std::string version;    // the game's version that played it
    std::string recording;  // the key script's file name, beside the table

    bool operator==(const KeptRun&) const = default;
};

// Rank order: more yen first; with equal yen, the earlier date first.
bool RanksBefore(const KeptRun& a, const KeptRun& b);

// The rank (1..kKeptRunCount) `run` takes among `runs` (in rank order),
// after every run that ranks with it or before it; 0 when it ranks below
// all ten.
int RankAmong(const std::vector<KeptRun>& runs, const KeptRun& run);

// Puts `run` into `runs` (in rank order) at its rank and keeps the ten
// best; returns the runs that dropped out (possibly `run` itself).
std::vector<KeptRun> InsertKeptRun(std::vector<KeptRun>& runs, const KeptRun& run);

// A name for a file in the runs' folder: letters, digits, '.', '-' and '_',
// not starting with '.', at most 64 bytes. Names read from the table must be
// so, since files are removed and replayed by them.
bool IsPlainFileName(const std::string& name);

// Reads a table; false with a one-line reason in `error` when `text` is not
// one (foreign, corrupt, more than ten runs).
bool ParseKeptRuns(const std::string& text, std::vector<KeptRun>& runs, std::string& error);
// The table's text for `runs`.
std::string FormatKeptRuns(const std::vector<KeptRun>& runs);

// The rank `text` names for --replay: "best" is 1, "1" to "10" are
// themselves; anything else names none.
std::optional<int> KeptRunRank(const std::string& text);
