// A round of play: setting it up, the order of the steps of each frame,
// and putting it away.
#include "game/s_game.h"

#include <cmath>

#include "common/assets.h"
#include "game/money_taken.h"
#include "game/punch_rules.h"
#include "kit/kit.h"
#include "kit/maths.h"

namespace {

constexpr double kHeroStart = 100.0;
constexpr double kHeroRadius = 24.0;
constexpr double kHeroSpeed = 6.0;
constexpr double kFacingDown = 1.570796;
constexpr int kFirstPassersby = 5;

constexpr int kFieldWidth = 1280, kFieldHeight = 960;
constexpr int kRoundFrames = 5400;  // 90 seconds
constexpr int kMaxX = 1238, kMaxY = 900, kMinX = 40, kMinY = 40;

}  // namespace

S_Game::S_Game(ISceneChanger* changer) : BaseScene(changer) {
    for (Passerby& p : passersby) {
        p.active = false;
        p.radius = kPasserbyRadius;
        p.vx = 0.0f;
        p.vy = 0.0f;
    }
    punchActive = false;
    for (Coin& coin : coins) {
        coin.active = false;
    }
}

void S_Game::Initialize() {
    heroX = kHeroStart;
    heroY = kHeroStart;
    heroRadius = kHeroRadius;

    facingAngle = kFacingDown;
    fistX = kit::Cos(facingAngle) * punch::kFistDistance;
    fistY = kit::Sin(facingAngle) * punch::kFistDistance;

    for (int i = 0; i < kFirstPassersby; ++i) {
        const int x = kit::Random(1000);
        const int y = kit::Random(900);
        SpawnPasserby(0, static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f, kPasserbyRadius);
    }

    warnOn = false;
    warnLevel = 0;
    frame = 0;
    kit::PlaySound(bgmGame, kit::kPlayLoop, 1);
    fieldSurface = kit::MakeSurface(kFieldWidth, kFieldHeight, 0);
    roundLength = kRoundFrames;
    roundOver = false;
    moneyTaken = 0;
    maxX = kMaxX;
    maxY = kMaxY;
    minX = kMinX;
    minY = kMinY;
    kit::SetFontSize(kHudFontSize);
}

// A surface of the field's size with the scenery drawn into it, prepared
// and released: the kit keeps it for the next round's field surface.
void S_Game::PrepareField() {
    const int field = kit::MakeSurface(kFieldWidth, kFieldHeight, 0);
    kit::SetDrawTarget(field);
    DrawScenery();
    kit::PrepareSurface(field);
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::DeleteImage(field);
}

// Every round makes its own field surface; give it back, so that rounds
// played one after another do not pile up 1280 x 960 surfaces.
void S_Game::Finalize() {
    kit::DeleteImage(fieldSurface);
    fieldSurface = 0;
}

void S_Game::Update() {
    heroSpeed = kHeroSpeed;
    MoveHero();
    TapPunch();
    ChargedPunch();
    UpdatePassersby();
    SchedulePassersby();  // sees this frame's count before it advances
    ClampHeroToLowerBounds();
    CollectCoins();
    UpdateCoins();
    AgePunchEffect();
    FollowHero();
    AdvanceClock();  // may end the round
    TimeWarning();
}
