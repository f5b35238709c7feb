#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/key_source.h"

// A key script: runs of passes, each with the keys held down during it.
//
//   # a comment; blank lines are ignored
//   60
//   36 Z RIGHT
class KeyScript : public kit::KeySource {
  public:
    struct Run {
        long passes;
        std::vector<int> scanCodes;
    };

    // Parses `text`. On failure returns false and sets `error` to a one-line
    // message naming the line.
    bool Parse(std::string_view text, std::string& error);
    const std::vector<Run>& Runs() const { return runs; }

    // One pass of the script: the keys of the current run, then none once
    // the script is used up.
    void Read(char* keys) override;

  private:
    std::vector<Run> runs;
    std::size_t run = 0;
    long passesUsed = 0;
};
