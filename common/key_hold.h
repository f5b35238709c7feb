#pragma once

#include "kit/scan_codes.h"

// For each key, by DirectInput scan code: how many frames in a row it has
// been down, counting this frame; 0 while up. 1 means it went down now.
extern int keyHold[256];

namespace key {
constexpr int Z = kit::dik::kZ;
constexpr int Up = kit::dik::kUp;
constexpr int Left = kit::dik::kLeft;
constexpr int Right = kit::dik::kRight;
constexpr int Down = kit::dik::kDown;
}  // namespace key

// The key step of the frame loop: counts up every key that is down in
// `keys` (256 bytes) and clears every key that is up.
void UpdateKeyHold(const char* keys);
