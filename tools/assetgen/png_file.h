#pragma once
#include <string>

#include "image.h"

namespace assetgen {

// Writes an 8-bit RGBA PNG (or RGB when opaque is set). Returns false and
// prints one line to standard error on failure.
bool WritePng(const std::string& path, const Image& img, bool opaque = false);

}  // namespace assetgen
