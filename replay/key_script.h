#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/key_source.h"

// What a comment line says about the seed.
struct SeedLine {
    bool claimed = false;               // it begins with "seed:": it must be a seed line
    std::optional<std::uint32_t> seed;  // its seed, when it is a well-formed one
};

// Reads a comment line (one that begins with '#' after any blanks) as a seed
// line. A comment whose text begins, after the '#' and any blanks, with
// "seed:" in any letter case claims to be a seed line, and then must be
// one: an unsigned 32-bit decimal with optional blanks around it, before a
// CR of a CRLF line end. Anything else there (no number, a number past
// 4294967295, other words) leaves `seed` empty with `claimed` set, so that
// the caller refuses the script instead of silently using another seed.
// Shared by every reader of key scripts: the runner, the game's --replay,
// the page and the board.
SeedLine ReadSeedLine(std::string_view line);

// A key script: runs of passes, each with the keys held down during it.
//
//   # seed: 42          the seed line (see ReadSeedLine); the first one counts
//   # a comment; blank lines are ignored
//   60
//   36 Z RIGHT
class KeyScript : public kit::KeySource {
  public:
    // Parses `text`. On failure returns false and sets `error` to a one-line
    // message naming the line.
    bool Parse(std::string_view text, std::string& error);

    // The seed of the script's seed line, if it has one.
    std::optional<std::uint32_t> Seed() const { return seed; }
    // The passes of all its lines together.
    long long TotalPasses() const;

    // One pass of the script: the keys of the current run, then none once
    // the script is used up.
    void Read(char* keys) override;
    // Every pass of the script has been read.
    bool Finished() const override;

  private:
    struct Run {
        long passes;
        unsigned keys;  // bit i: the i-th key name held down
    };

    std::vector<Run> runs;
    std::optional<std::uint32_t> seed;
    std::size_t run = 0;
    long passesUsed = 0;
};
