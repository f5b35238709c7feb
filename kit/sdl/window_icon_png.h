// The bytes of data/icons/hicolor/64x64/apps/doromoka.png, built in by CMake.
#pragma once

#include <cstddef>

namespace kit {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

}  // namespace kit
