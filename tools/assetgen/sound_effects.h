#pragma once
// Short mono effects: coin pickups, the punch and the bump.
#include <vector>

namespace assetgen {

std::vector<float> CoinSound(int variant);  // 0..3, each different
std::vector<float> PunchSound();
std::vector<float> BumpSound();

}  // namespace assetgen
