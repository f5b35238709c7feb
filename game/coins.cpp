// The coins: bursting out in a fan, flying, settling, sliding to the hero,
// being picked up, and being drawn.
#include <cmath>

#include "common/assets.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/maths.h"

namespace {

constexpr int kPickupRadius = 16;
constexpr int kFlightFrames = 10;  // a coin settles, and can be picked up, after these
constexpr int kCoinValue = 100;

// Where a coin may lie.
constexpr float kLeftEdge = 24.0f, kRightEdge = 1256.0f;
constexpr float kTopEdge = 24.0f, kBottomEdge = 936.0f;

// A settled coin this close to the hero slides towards him at this speed.
constexpr double kMagnetRange = 100.0;
constexpr double kMagnetSpeed = 8.0;

// The spinning coin: 16 cells of 5 frames each.
constexpr int kSpinFrames = 80;
constexpr int kFramesPerCell = 5;

}  // namespace

void S_Game::CoinBurst(float centreX, float centreY, float direction, int count, float spread) {
    if (count < 1) {
        return;
    }
    // The fan starts at direction - spread/2; its last coin falls one step
    // short of direction + spread/2.
    const double start = static_cast<double>(direction) - static_cast<double>(spread) * 0.5;
    const float step = spread / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float turn = static_cast<float>(i) * step;
        const float a = static_cast<float>(static_cast<double>(turn) + start);
        const int speed = kit::Random(20) + 5;
        const float s = static_cast<float>(kit::Sin(static_cast<double>(a)));
        const float c = static_cast<float>(kit::Cos(static_cast<double>(a)));

        Coin* slot = nullptr;
        for (Coin& coin : coins) {
            if (!coin.active) {
                slot = &coin;
                break;
            }
        }
        if (slot == nullptr) {
            continue;  // a full pool drops this coin
        }
        slot->active = true;
        slot->x = centreX;
        slot->y = centreY;
        slot->vx = c * static_cast<float>(speed);
        slot->vy = s * static_cast<float>(speed);
        slot->radius = kPickupRadius;
        slot->age = 0;
        slot->anim = kit::Random(80);
    }
}

void S_Game::CollectCoins() {
    for (Coin& coin : coins) {
        if (!coin.active || coin.age < kFlightFrames) {
            continue;
        }
        const double dx = static_cast<double>(coin.x) - heroX;
        const double dy = static_cast<double>(coin.y) - heroY;
        const double reach = static_cast<double>(coin.radius) + heroRadius;
        if (dx * dx + dy * dy <= reach * reach) {
            coin.active = false;
            const int sound = kit::Random(3);
            kit::PlaySound(sndMoney[sound], kit::kPlayOnce, 1);
            moneyTaken += kCoinValue;
        }
    }
}

void S_Game::UpdateCoins() {
    for (Coin& coin : coins) {
        if (!coin.active) {
            continue;
        }
        coin.x += coin.vx;
        coin.y += coin.vy;
        coin.age += 1;
        coin.anim += 1;

        if (coin.x < kLeftEdge) {
            coin.x = kLeftEdge;
        } else if (coin.x > kRightEdge) {
            coin.x = kRightEdge;
        }
        if (coin.y < kTopEdge) {
            coin.y = kTopEdge;
        } else if (coin.y > kBottomEdge) {
            coin.y = kBottomEdge;
        }

        if (coin.age < kFlightFrames) {
            continue;
        }
        // Settled: still, unless the hero is near; then one step towards him.
        coin.vx = 0.0f;
        coin.vy = 0.0f;
        const double dx = heroX - static_cast<double>(coin.x);
        const double dy = heroY - static_cast<double>(coin.y);
        if (std::sqrt(dx * dx + dy * dy) <= kMagnetRange) {
            const double a = kit::Atan2(static_cast<double>(coin.y) - heroY,
                                        static_cast<double>(coin.x) - heroX);
            coin.vx = static_cast<float>(-kMagnetSpeed * kit::Cos(a));
            coin.vy = static_cast<float>(-kMagnetSpeed * kit::Sin(a));
        }
    }
}

void S_Game::DrawCoins() {
    for (const Coin& coin : coins) {
        if (!coin.active) {
            continue;
        }
        const int cell = (coin.anim % kSpinFrames) / kFramesPerCell;
        kit::DrawImageCentered(static_cast<int>(coin.x), static_cast<int>(coin.y), 1.0, 0.0,
                               imgCoin[cell], 1, 0);
    }
}
