#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/key_runs.h"

// Records the keys the game reads, pass by pass, in memory, as the key
// script --record writes to a file: the header with the seed, then one line
// per run of passes with the same keys down. A round's run is kept from it.
// Its room is reserved ahead: recording a pass never allocates, and a
// session too long to hold (tens of megabytes of key changes) stops being
// recorded rather than growing during a round.
class SessionRecording {
  public:
    // Room for the most a whole round can write: 5400 passes, each a line
    // of at most 26 bytes.
    static constexpr std::size_t kRoundRoom = 256 * 1024;
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

    explicit SessionRecording(std::uint32_t seed);

    // One pass with `scriptKeys` down (bit k: kScriptKeys[k]).
    void Record(unsigned scriptKeys);
    // Makes room for a whole round. May allocate: only between rounds.
    void MakeRoom();
    // Whether every pass since the start is held.
    bool Whole() const { return whole_; }
    // The key script of every pass so far, the run in progress included.
    std::string Script() const;

  private:
    void Append(const char* text, std::size_t size);

    std::string text_;  // the header and the finished runs
    KeyRunCounter runs_;
    bool whole_ = true;
};
