#pragma once

#include <numbers>

// Shared numbers of the punches and bumps.
namespace punch {

// Fan widths of the coin bursts, in single precision.
inline constexpr float kNarrowSpread = static_cast<float>(std::numbers::pi / 4);
inline constexpr float kWideSpread = static_cast<float>(std::numbers::pi / 2);

// Distance from the hero's centre to his fist.
inline constexpr double kFistDistance = 40.0;

enum class Kind { Tap = 0, Charged = 1 };

struct Burst {
    int count;
    float spread;
};

// Coins a punched passer-by lets fly, by punch, by whether it is still
// standing (hp above 0 after the hit) and by its kind (0 ordinary, 1 rich kid).
Burst BurstFor(Kind punch, int hpAfterHit, int passerbyKind);

}  // namespace punch
