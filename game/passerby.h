#pragma once

// The body radius of every passer-by.
constexpr float kPasserbyRadius = 32.0f;

// One slot of the pool of passers-by.
struct Passerby {
    bool active = false;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float radius = 0.0f;
    int kind = 0;  // 0 ordinary passer-by, 1 rich kid
    int moveTicks = 0;
    int hp = 0;
};
