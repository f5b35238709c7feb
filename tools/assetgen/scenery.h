#pragma once
// The vacant lot itself: ground tile, block wall, concrete pipes and grass.
#include "image.h"

namespace assetgen {

Image GroundTile();  // 240 x 180, tiles seamlessly both ways
Image FenceSheet();  // 6 cells of 32 x 192
Image PipeSheet();   // 6 cells of 32 x 32
Image GrassSheet();  // 9 cells of 90 x 90

}  // namespace assetgen
