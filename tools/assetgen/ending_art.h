#pragma once
// The two ending pictures, 480 x 320, opaque.
#include "image.h"

namespace assetgen {

Image GoodEndingPicture();  // the hero triumphant on a heap of coins
Image BadEndingPicture();   // the hero led away by a police officer

}  // namespace assetgen
