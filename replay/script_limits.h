#pragma once

#include <cstddef>

// The most the headless runner accepts, stated in its --help and in the
// messages that refuse more. The pass numbers of a run fit an int.
constexpr long kMaxPasses = 1000000000;  // passes in a run, and in one line of a key script
constexpr std::size_t kMaxKeyScriptBytes = 4u << 20;
constexpr std::size_t kMaxKeyScriptLineBytes = 512;
