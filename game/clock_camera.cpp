// The round clock, the camera that follows the hero, the end of the round
// and the timing of the last-30-seconds warning.
#include "common/assets.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/kit.h"

namespace {

constexpr int kFramesPerSecond = 60;

// The view is 640 x 480 on a 1280 x 960 field.
constexpr double kHalfViewWidth = 320.0, kHalfViewHeight = 240.0;
constexpr double kMaxCameraX = 640.0, kMaxCameraY = 480.0;

constexpr int kEndPauseMs = 540;
constexpr int kGoodEndingMoney = 200000;

// In the last 30 seconds the warning level climbs 5 a frame and the warning
// shows once it reaches 255, until the next whole second resets it.
constexpr int kWarnSeconds = 30;
constexpr int kWarnStep = 5;
constexpr int kWarnShowsAt = 255;

}  // namespace

int S_Game::SecondsLeft() const {
    return (roundLength - frame) / kFramesPerSecond;
}

void S_Game::ClampHeroToLowerBounds() {
    if (heroX < static_cast<double>(minX)) {
        heroX = static_cast<double>(minX);
    }
    if (heroY < static_cast<double>(minY)) {
        heroY = static_cast<double>(minY);
    }
}

void S_Game::FollowHero() {
    double cx = heroX - kHalfViewWidth;
    if (0 > cx) {
        cx = 0;
    } else if (cx > kMaxCameraX) {
        cx = kMaxCameraX;
    }
    double cy = heroY - kHalfViewHeight;
    if (0 > cy) {
        cy = 0;
    } else if (cy > kMaxCameraY) {
        cy = kMaxCameraY;
    }
    cameraX = static_cast<int>(cx);
    cameraY = static_cast<int>(cy);
}

void S_Game::AdvanceClock() {
    frame += 1;
    if (frame > roundLength) {
        roundOver = true;
        kit::Wait(kEndPauseMs);
    }
    if (roundOver) {
        kit::StopSound(bgmGame);
        sceneChanger->ChangeScene(moneyTaken >= kGoodEndingMoney ? SceneId::Result
                                                                 : SceneId::Result2);
    }
}

void S_Game::TimeWarning() {
    const int secondsLeft = SecondsLeft();
    if (secondsLeft < kWarnSeconds && warnLevel <= kWarnShowsAt) {
        warnLevel += kWarnStep;
        if (warnLevel == kWarnShowsAt) {
            warnOn = true;
        }
    }
    if (frame % kFramesPerSecond == 0 && secondsLeft < kWarnSeconds) {
        warnLevel = 0;
        warnOn = false;
    }
}
