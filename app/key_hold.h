#pragma once

// For each key, by DirectInput scan code: how many frames in a row it has
// been down, counting this frame; 0 while up. 1 means it went down now.
extern int keyHold[256];

namespace key {
constexpr int Z = 44;
constexpr int Up = 200;
constexpr int Left = 203;
constexpr int Right = 205;
constexpr int Down = 208;
}  // namespace key

// The key step of the frame loop: counts up every key that is down in
// `keys` (256 bytes) and clears every key that is up.
void UpdateKeyHold(const char* keys);
