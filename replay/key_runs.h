#pragma once

#include <cstddef>
#include <cstdint>

// The lines of a recorded key script, formatted on the stack (recording
// allocates nothing while a round runs): the header naming the game and the
// seed, then one line per run of passes with the same keys down.

// Room for the header and for one run's line.
inline constexpr std::size_t kScriptHeaderBytes = 96;
inline constexpr std::size_t kKeyRunBytes = 64;

// Which of the script's keys (bit k: kScriptKeys[k]) are down in the 256
// key bytes the game read.
unsigned HeldScriptKeys(const char* keys);

// Writes "# doromoka VERSION recording\n# seed: SEED\n" into `text`;
// returns its length.
int FormatScriptHeader(std::uint32_t seed, char (&text)[kScriptHeaderBytes]);

// Writes "PASSES KEY...\n" into `line`; returns its length.
int FormatKeyRun(unsigned held, long passes, char (&line)[kKeyRunBytes]);
