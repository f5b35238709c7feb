#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/key_source.h"

// A key script: runs of passes, each with the keys held down during it.
//
//   # seed: 42          the seed line: the first comment that reads exactly so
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
