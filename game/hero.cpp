// The hero: walking in eight directions, the tap punch, the charged punch
// and the life of the punch effect.
#include <cmath>

#include "common/assets.h"
#include "common/key_hold.h"
#include "game/punch_rules.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/maths.h"

namespace {

// One way of walking. The first row whose keys are all held wins, so three
// or four arrows resolve by this order. The angles are the game's own
// truncated decimals, not multiples of pi.
struct Direction {
    bool right, left, up, down;  // keys that must be held
    double angle;
    int facing;        // sprite row: 0 down, 1 up, 2 left, 3 right
    int stepX, stepY;  // -1, 0 or +1 times the hero's speed
};

constexpr Direction kDirections[] = {
    {true, false, true, false, -0.785398, 1, +1, -1},
    {false, true, true, false, -2.356194, 1, -1, -1},
    {true, false, false, true, 0.785398, 0, +1, +1},
    {false, true, false, true, 2.356194, 0, -1, +1},
    {true, false, false, false, 0.0, 3, +1, 0},
    {false, true, false, false, 3.141592, 2, -1, 0},
    {false, false, true, false, -1.570796, 1, 0, -1},
    {false, false, false, true, 1.570796, 0, 0, +1},
};

bool Held(int scanCode) {
    return keyHold[scanCode] > 0;
}

// A charged punch reaches this far beyond the passer-by's body.
constexpr float kChargedReach = 64.0f;
// Frames Z must be held for a charged punch on release.
constexpr int kChargeNeeded = 36;
// The effect's last drawn cell is 9; at 10 it switches off.
constexpr int kPunchEffectFrames = 10;

struct BurstRow {
    int ordinary, richKid;
    float spread;
};
// [punch kind][knocked out]
constexpr BurstRow kBursts[2][2] = {
    {{3, 9, punch::kNarrowSpread}, {6, 20, punch::kWideSpread}},
    {{6, 18, punch::kNarrowSpread}, {16, 60, punch::kWideSpread}},
};

}  // namespace

punch::Burst punch::BurstFor(Kind kind, int hpAfterHit, int passerbyKind) {
    const BurstRow& row = kBursts[static_cast<int>(kind)][hpAfterHit <= 0 ? 1 : 0];
    return {passerbyKind == 1 ? row.richKid : row.ordinary, row.spread};
}

void S_Game::MoveHero() {
    const bool right = Held(key::Right);
    const bool left = Held(key::Left);
    const bool up = Held(key::Up);
    const bool down = Held(key::Down);

    for (const Direction& d : kDirections) {
        if ((d.right && !right) || (d.left && !left) || (d.up && !up) || (d.down && !down)) {
            continue;
        }
        facingAngle = d.angle;
        fistX = kit::Cos(facingAngle) * punch::kFistDistance;
        fistY = kit::Sin(facingAngle) * punch::kFistDistance;
        facing = d.facing;

        heroX += d.stepX * heroSpeed;
        heroY += d.stepY * heroSpeed;

        // Only the bounds on the sides he walks towards.
        if (d.stepX > 0 && heroX > static_cast<double>(maxX)) {
            heroX = static_cast<double>(maxX);
        }
        if (d.stepX < 0 && heroX < static_cast<double>(minX)) {
            heroX = static_cast<double>(minX);
        }
        if (d.stepY > 0 && heroY > static_cast<double>(maxY)) {
            heroY = static_cast<double>(maxY);
        }
        if (d.stepY < 0 && heroY < static_cast<double>(minY)) {
            heroY = static_cast<double>(minY);
        }
        return;
    }
}

void S_Game::TapPunch() {
    if (keyHold[key::Z] != 1) {
        return;
    }
    for (Passerby& p : passersby) {
        const double dx = static_cast<double>(p.x) - fistX - heroX;
        const double dy = static_cast<double>(p.y) - fistY - heroY;
        const double reach = static_cast<double>(p.radius) + heroRadius;
        if (!(reach * reach >= dx * dx + dy * dy && p.active)) {
            continue;
        }
        p.x = static_cast<float>(static_cast<double>(p.x) + fistX);
        p.y = static_cast<float>(static_cast<double>(p.y) + fistY);
        p.hp -= 1;
        kit::PlaySound(sndPunch, kit::kPlayOnce, 1);
        const punch::Burst burst = punch::BurstFor(punch::Kind::Tap, p.hp, p.kind);
        CoinBurst(p.x, p.y, static_cast<float>(kit::Atan2(fistY, fistX)), burst.count,
                  burst.spread);
    }
    punchActive = true;
    punchAge = 0;
    punchKind = static_cast<int>(punch::Kind::Tap);
}

void S_Game::ChargedPunch() {
    if (Held(key::Z)) {
        charge += 1;
        return;
    }
    if (charge >= kChargeNeeded) {
        for (Passerby& p : passersby) {
            const double dx = static_cast<double>(p.x) - fistX - heroX;
            const double dy = static_cast<double>(p.y) - fistY - heroY;
            const float reach = p.radius + kChargedReach;
            const float reachSquared = reach * reach;
            if (!(p.active && static_cast<double>(reachSquared) >= dx * dx + dy * dy)) {
                continue;
            }
            p.x = static_cast<float>(static_cast<double>(p.x) + fistX);
            p.y = static_cast<float>(static_cast<double>(p.y) + fistY);
            p.hp -= 3;
            const punch::Burst burst = punch::BurstFor(punch::Kind::Charged, p.hp, p.kind);
            CoinBurst(p.x, p.y, static_cast<float>(kit::Atan2(fistY, fistX)), burst.count,
                      burst.spread);
            kit::PlaySound(sndPunch, kit::kPlayOnce, 1);
        }
        punchActive = true;
        punchAge = 0;
        punchKind = static_cast<int>(punch::Kind::Charged);
    }
    charge = 0;
}

void S_Game::AgePunchEffect() {
    if (!punchActive) {
        return;
    }
    if (punchAge >= kPunchEffectFrames) {
        punchActive = false;
    }
    punchAge += 1;
}
