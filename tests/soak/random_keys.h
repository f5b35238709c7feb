#pragma once

#include <cstdint>
#include <random>

#include "kit/sdl/sdl_backend.h"

// A player mashing keys: the arrow keys change every few frames, and Z goes
// down and up at random, sometimes held long enough for a charged punch.
// Z goes down often enough that every scene that waits for it moves on.
class RandomKeys : public kit::KeySource {
  public:
    explicit RandomKeys(std::uint32_t seed) : generator(seed) {}

    void Read(char* keys) override;

  private:
    int Draw(int low, int high);  // uniform low..high

    std::mt19937 generator;
    int arrowsLeft = 0;  // frames until the arrows change
    bool up = false, down = false, left = false, right = false;
    int zLeft = 0;  // frames until Z changes
    bool z = false;
};
