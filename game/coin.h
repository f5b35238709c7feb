#pragma once

// One slot of the pool of coins.
struct Coin {
    bool active = false;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    int radius = 0;
    int age = 0;
    int anim = 0;
};
