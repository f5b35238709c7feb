/*
 * Builds each frame's keys for a random player: the arrows and Z keep their state for a randomly
 * drawn count of frames, then are drawn anew.
 */
#include "tests/soak/random_keys.h"

#include <cstring>

#include "common/key_hold.h"

int RandomKeys::Draw(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(generator);
}

void RandomKeys::Read(char* keys) {
    // The counters start at 0, so the first call draws everything; up excludes down and left
    // excludes right.
    if (arrowsLeft-- <= 0) {
        arrowsLeft = Draw(5, 60);
        up = Draw(0, 3) == 0;
        down = !up && Draw(0, 2) == 0;
        left = Draw(0, 3) == 0;
        right = !left && Draw(0, 2) == 0;
    }
    if (zLeft-- <= 0) {
        z = !z;
        // Down for a tap (a few frames) or a charge (36 frames and more).
        zLeft = z ? (Draw(0, 2) == 0 ? Draw(36, 60) : Draw(1, 8)) : Draw(1, 40);
    }
    std::memset(keys, 0, 256);
    keys[key::Up] = up ? 1 : 0;
    keys[key::Down] = down ? 1 : 0;
    keys[key::Left] = left ? 1 : 0;
    keys[key::Right] = right ? 1 : 0;
    keys[key::Z] = z ? 1 : 0;
}
