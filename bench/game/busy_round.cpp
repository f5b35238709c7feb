/*
 * Builds a crowded game state for measuring what a round costs. The constructor fills every
 * passer-by and coin slot, placing them either in a ring around the hero or scattered over the
 * field, and snapshots both arrays. Restore copies the snapshots back and resets the hero, frame,
 * warning, charge, punch, camera, money and keys. A bench can call it between frames so that each
 * frame starts from the same state.
 */
#include "bench/game/busy_round.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "common/key_hold.h"
#include "game/money_taken.h"

namespace {

constexpr double kHeroX = 640.0, kHeroY = 480.0;
constexpr int kFrame = 3656;  // the last 30 seconds, between two arrivals

// A spot in the view at least `gap` pixels from the hero, from a running index.
void SpotAroundHero(int i, int count, double gap, float* x, float* y) {
    // The index sets the angle as a share of a full turn and adds 0 to 179 pixels to `gap`, and x
    // is stretched by 1.3. For i = 0 this gives angle 0 and the spot (640 + gap × 1.3, 480).
    const double turn = 6.283185307179586 * i / count;
    const double distance = gap + (i * 37) % 180;
    *x = static_cast<float>(kHeroX + std::cos(turn) * distance * 1.3);
    *y = static_cast<float>(kHeroY + std::sin(turn) * distance);
}

// A spot anywhere on the field, away from the hero, from a running index.
void SpotOnField(int i, float* x, float* y) {
    *x = static_cast<float>(24 + (i * 397) % 1232);
    *y = static_cast<float>(24 + (i * 211) % 912);
    // x falls in 24 to 1255 and y in 24 to 935. A spot within 120 pixels of the hero on both axes
    // moves 240 pixels to the right.
    if (std::abs(*x - kHeroX) < 120 && std::abs(*y - kHeroY) < 120) {
        *x += 240;
    }
}

}  // namespace

BusyRound::BusyRound(S_Game& g, Crowd crowd) : game(g) {
    const bool inView = crowd == Crowd::InView;
    for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
        Passerby& p = game.passersby[i];
        p = Passerby{};
        p.active = true;
        if (inView) {
            SpotAroundHero(i, S_Game::kPasserbyCount, 90.0, &p.x, &p.y);
        } else {
            // Passers-by take every 17th index of the field pattern, while coins take every index.
            SpotOnField(i * 17, &p.x, &p.y);
        }
        p.radius = 32.0f;
        p.kind = i % 2;
        p.hp = 5;
        p.moveTicks = 1 + i;
        p.vx = static_cast<float>(i % 5 - 2);
        p.vy = static_cast<float>((i / 5) % 5 - 2);
    }
    for (int i = 0; i < S_Game::kCoinCount; ++i) {
        Coin& c = game.coins[i];
        c = Coin{};
        c.active = true;
        if (inView) {
            SpotAroundHero(i, S_Game::kCoinCount, 110.0, &c.x, &c.y);
        } else {
            SpotOnField(i, &c.x, &c.y);
        }
        c.radius = 16;
        c.age = 10 + i;
        c.anim = i;
    }
    // The snapshot is taken once, here, and Restore only copies it back, so later changes to the
    // game's arrays never reach it.
    std::copy(std::begin(game.passersby), std::end(game.passersby), passersby);
    std::copy(std::begin(game.coins), std::end(game.coins), coins);
    Restore();
}

void BusyRound::Restore() {
    std::copy(std::begin(passersby), std::end(passersby), game.passersby);
    std::copy(std::begin(coins), std::end(coins), game.coins);
    game.heroX = kHeroX;
    game.heroY = kHeroY;
    game.frame = kFrame;
    game.warnOn = true;
    game.warnLevel = 260;
    game.charge = 40;  // glowing on even frames
    game.punchActive = true;
    game.punchKind = 1;
    game.punchAge = 4;
    game.cameraX = 320;
    game.cameraY = 240;
    moneyTaken = 50000;
    std::memset(keyHold, 0, sizeof keyHold);
    keyHold[key::Z] = 50;  // held: the charge keeps counting
}
