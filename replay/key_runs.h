#pragma once

#include <cstddef>
#include <cstdint>

// The lines of a recorded key script, formatted on the stack (recording
// allocates nothing while a round runs): the header naming the game and the
// seed, then one line per run of passes with the same keys down.

// Room for the header and for one run's line.
inline constexpr std::size_t kScriptHeaderBytes = 96;
inline constexpr std::size_t kKeyRunBytes = 64;

// A run: `passes` passes in a row with the same script keys down (bit k:
// kScriptKeys[k]).
struct KeyRun {
    unsigned held = 0;
    long passes = 0;
};

// The one run-length encoding of the keys a pass holds, shared by every
// recorder (the --record file, a session's recording, the board's digest):
// passes with the same script keys down make one run.
class KeyRunCounter {
  public:
    // One pass with `held` down. Returns the run this pass ended, if it
    // ended one (its passes are then more than 0); the pass starts the next.
    KeyRun Pass(unsigned held) {
        KeyRun ended;
        if (current_.passes > 0 && held != current_.held) {
            ended = current_;
            current_.passes = 0;
        }
        current_.held = held;
        ++current_.passes;
        return ended;
    }
    // The run in progress (no passes when none has begun).
    const KeyRun& Current() const { return current_; }
    // Ends the run in progress and returns it.
    KeyRun Finish() {
        const KeyRun run = current_;
        current_ = KeyRun{};
        return run;
    }

  private:
    KeyRun current_;
};

// Which of the script's keys (bit k: kScriptKeys[k]) are down in the 256
// key bytes the game read.
unsigned HeldScriptKeys(const char* keys);

// Writes "# doromoka VERSION recording\n# seed: SEED\n" into `text`;
// returns its length.
int FormatScriptHeader(std::uint32_t seed, char (&text)[kScriptHeaderBytes]);

// Writes "PASSES KEY...\n" into `line`; returns its length.
int FormatKeyRun(unsigned held, long passes, char (&line)[kKeyRunBytes]);
