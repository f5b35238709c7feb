#pragma once
// The coin and the punch impact.
#include "image.h"

namespace assetgen {

Image CoinSheet();         // 16 cells of 32 x 32: one full turn
Image PunchSheet();        // 10 cells of 128 x 128: burst, then fade
Image CoinFace(int size);  // a still coin, for the ending pictures

}  // namespace assetgen
