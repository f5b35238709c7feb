// The passers-by: arrivals, walking, fleeing, leaving, and bumping the hero.
#include <cmath>

#include "common/assets.h"
#include "game/money_taken.h"
#include "game/punch_rules.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/maths.h"

namespace {

constexpr int kStartHp = 5;

// Where a passer-by may stand.
constexpr float kLeftEdge = 64.0f, kRightEdge = 1216.0f;
constexpr float kTopEdge = 32.0f, kBottomEdge = 896.0f;

// Ordinary passers-by pick a new step every 40 updates, rich kids a new
// heading every 80 and flee whenever the hero is this close.
constexpr int kWanderPeriod = 40;
constexpr int kRoamPeriod = 80;
constexpr float kFleeDistance = 150.0f;
constexpr double kFleeSpeed = 4.0;
constexpr double kHeadingStep = 0.19634954084936207;  // pi / 16: 32 headings

// A bump throws the hero this far and costs this much (while he has it).
constexpr float kBumpThrow = 30.0f;
constexpr int kBumpCost = 200;
constexpr int kBumpCoins = 2;

// Arrivals: at x 300 every 200 frames while 30 seconds or more are left,
// then a rich kid anywhere every 6 frames.
constexpr int kEarlyPeriod = 200;
constexpr float kEarlyX = 300.0f;
constexpr int kLatePeriod = 6;
constexpr int kLateSeconds = 30;

}  // namespace

void S_Game::SpawnPasserby(int kind, float x, float y, float vx, float vy, float radius) {
    for (Passerby& p : passersby) {
        if (p.active) {
            continue;
        }
        p.active = true;
        p.x = x;
        p.y = y;
        p.vx = vx;
        p.vy = vy;
        p.radius = radius;
        p.kind = kind;
        p.moveTicks = 0;
        p.hp = kStartHp;
        return;
    }
    // A full pool turns the newcomer away.
}

void S_Game::SchedulePassersby() {
    const int secondsLeft = SecondsLeft();
    if (frame % kEarlyPeriod == 0 && secondsLeft >= kLateSeconds) {
        const int y = kit::Random(900);
        const int kind = kit::Random(1);
        SpawnPasserby(kind, kEarlyX, static_cast<float>(y), 0.0f, 0.0f, kPasserbyRadius);
        return;
    }
    if (frame % kLatePeriod == 0 && secondsLeft < kLateSeconds) {
        const int y = kit::Random(900);
        const int x = kit::Random(1280);
        SpawnPasserby(1, static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f, kPasserbyRadius);
    }
}

void S_Game::UpdatePassersby() {
    for (Passerby& p : passersby) {
        if (!p.active) {
            continue;
        }
        p.moveTicks += 1;
        p.x += p.vx;
        p.y += p.vy;

        // Measured from the moved position, before it is kept on the field.
        const double dx = heroX - static_cast<double>(p.x);
        const double dy = heroY - static_cast<double>(p.y);
        const float distSquared = static_cast<float>(dx * dx + dy * dy);
        const double reach = static_cast<double>(p.radius) + heroRadius;
        const float reachSquared = static_cast<float>(reach * reach);
        const float angle = static_cast<float>(kit::Atan2(dy, dx));  // towards the hero

        if (p.x < kLeftEdge) {
            p.x = kLeftEdge;
        } else if (p.x > kRightEdge) {
            p.x = kRightEdge;
        }
        if (p.y < kTopEdge) {
            p.y = kTopEdge;
        } else if (p.y > kBottomEdge) {
            p.y = kBottomEdge;
        }

        // Knocked out: the slot frees, but this last update still runs to its end.
        if (p.hp < 1) {
            p.active = false;
        }

        if (p.kind == 0) {
            if (p.moveTicks % kWanderPeriod == 0) {
                const int stepX = kit::Random(4);
                const int stepY = kit::Random(4);
                p.vx = static_cast<float>(stepX - 2);
                p.vy = static_cast<float>(stepY - 2);
            }
        } else {
            if (p.moveTicks % kRoamPeriod == 0) {
                const int turn = kit::Random(31);
                const float heading = static_cast<float>(turn * kHeadingStep);
                p.vx = static_cast<float>(kit::Cos(static_cast<double>(heading)));
                p.vy = static_cast<float>(kit::Sin(static_cast<double>(heading)));
            }
            const float dist = static_cast<float>(std::sqrt(static_cast<double>(distSquared)));
            if (dist <= kFleeDistance) {
                p.vx = static_cast<float>(-kFleeSpeed * kit::Cos(static_cast<double>(angle)));
                p.vy = static_cast<float>(-kFleeSpeed * kit::Sin(static_cast<double>(angle)));
            }
        }

        if (distSquared <= reachSquared) {
            // Thrown straight away from the passer-by; the clamps come later.
            const float throwX =
                static_cast<float>(kit::Cos(static_cast<double>(angle))) * kBumpThrow;
            const float throwY =
                static_cast<float>(kit::Sin(static_cast<double>(angle))) * kBumpThrow;
            heroX += static_cast<double>(throwX);
            heroY += static_cast<double>(throwY);
            kit::PlaySound(sndBump, kit::kPlayOnce, 1);
            if (moneyTaken >= kBumpCost) {
                CoinBurst(static_cast<float>(heroX), static_cast<float>(heroY), angle, kBumpCoins,
                          punch::kNarrowSpread);
                moneyTaken -= kBumpCost;
            }
        }
    }
}
