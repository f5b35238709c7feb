#pragma once

#include "game/coin.h"
#include "game/passerby.h"
#include "scene/base_scene.h"

// A round of play. The state is plain public fields: the headless runner's
// trace and the tests read (and the tests set) them directly.
class S_Game : public BaseScene {
  public:
    static constexpr int kPasserbyCount = 30;
    static constexpr int kCoinCount = 500;
    static constexpr int kHudFontSize = 20;  // set by Initialize, restored by Draw

    explicit S_Game(ISceneChanger* changer);

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // Makes every text the round draws ready to draw (at start-up).
    static void PrepareTexts();
    // Z punches.
    kit::ZRole WhatZDoes() const override { return kit::ZRole::kPlay; }
    // Has the kit render the field's scenery ahead (at start-up), so that
    // a round's first frame finds it ready in its new field surface.
    static void PrepareField();

    // The hero (hero.cpp).
    void MoveHero();
    void TapPunch();
    void ChargedPunch();
    void AgePunchEffect();

    // The passers-by (passersby.cpp).
    void SpawnPasserby(int kind, float x, float y, float vx, float vy, float radius);
    void UpdatePassersby();
    void SchedulePassersby();

    // The coins (coins.cpp).
    void CoinBurst(float centreX, float centreY, float direction, int count, float spread);
    void CollectCoins();
    void UpdateCoins();
    void DrawCoins();

    // The clock and the camera (clock_camera.cpp).
    void ClampHeroToLowerBounds();
    void FollowHero();
    void AdvanceClock();
    void TimeWarning();
    // Whole seconds left on the round clock.
    int SecondsLeft() const;

    // The drawing (draw.cpp).
    static void DrawScenery();
    void DrawHero();
    void DrawPassersby();
    void DrawPunchEffect();
    void DrawHud();

    int cameraX = 0;
    int cameraY = 0;
    double heroX = 0.0;
    double heroY = 0.0;
    double heroRadius = 0.0;
    double heroSpeed = 0.0;
    double fistX = 0.0;
    double fistY = 0.0;
    int facing = 0;  // sprite row: 0 down, 1 up, 2 left, 3 right
    int charge = 0;  // frames Z has been held
    double facingAngle = 0.0;
    int fieldSurface = 0;
    Passerby passersby[kPasserbyCount] = {};
    bool punchActive = false;
    int punchKind = 0;  // 0 tap punch, 1 charged punch
    int punchAge = 0;
    int roundLength = 0;
    int frame = 0;
    bool roundOver = false;
    bool warnOn = false;
    int warnLevel = 0;
    int maxX = 0;
    int maxY = 0;
    int minX = 0;
    int minY = 0;
    Coin coins[kCoinCount] = {};
};
