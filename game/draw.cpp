// Drawing a round: the whole field into the field surface, the camera's
// window of it onto the screen, and the heads-up display over that.
#include <cmath>
#include <cstdlib>

#include "common/assets.h"
#include "common/tr.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/kit.h"

namespace {

// A straight row of equal tiles drawn by their top-left corners.
struct TileRun {
    const int* cell;  // the handle, read when drawn (loaded after start-up)
    bool across;      // true: x runs and y is fixed; false: y runs and x is fixed
    int fixed;
    int step;
    int count;
};

// The ground: 6 x 6 tiles of 240 x 180, column by column.
constexpr int kGroundStepX = 240, kGroundStepY = 180, kGroundTiles = 6;

// The grass borders. Strips 3 and 4 step 91, not 90.
constexpr TileRun kGrass[] = {
    {&imgGrass[8], false, 90, 90, 12}, {&imgGrass[4], false, 1100, 90, 12},
    {&imgGrass[6], true, 90, 91, 15},  {&imgGrass[2], true, 810, 91, 15},
    {&imgGrass[0], false, 0, 90, 12},  {&imgGrass[0], false, 1190, 90, 12},
    {&imgGrass[0], true, 0, 90, 16},   {&imgGrass[0], true, 900, 90, 16},
};

// The fence: top, left, right, bottom.
constexpr TileRun kFence[] = {
    {&imgFenceParts[0], true, 0, 32, 40},
    {&imgFenceParts[1], false, 0, 32, 30},
    {&imgFenceParts[1], false, 1248, 32, 30},
    {&imgFenceParts[0], true, 928, 32, 40},
};

// The clay pipes: three cells at three centres, each drawn twice its size.
struct Point {
    int x, y;
};
struct PipeGroup {
    int firstCell;  // cells firstCell .. firstCell + 2
    Point centres[3];
};
constexpr double kPipeScale = 2.0;
constexpr PipeGroup kPipes[] = {
    {0, {{400, 30}, {460, 30}, {520, 30}}},       {0, {{400, 50}, {460, 50}, {520, 50}}},
    {0, {{520, 30}, {580, 30}, {640, 30}}},       {0, {{520, 50}, {580, 50}, {640, 50}}},
    {3, {{40, 400}, {40, 460}, {40, 520}}},       {3, {{65, 400}, {65, 460}, {65, 520}}},
    {3, {{52, 388}, {52, 448}, {52, 508}}},       {3, {{1200, 100}, {1200, 160}, {1200, 220}}},
    {3, {{1225, 100}, {1225, 160}, {1225, 220}}}, {3, {{1212, 88}, {1212, 148}, {1212, 208}}},
};

// Every walking figure shows the same step: 20 frames a cell, four cells.
int WalkStep(int frame) {
    return (frame / 20) % 4;
}

// Above this charge the hero glows on even frames: a charged punch is ready.
constexpr int kGlowAboveCharge = 35;

// The punch effect's scale by punch kind: tap, charged.
constexpr double kPunchScale[] = {1.5, 3.0};
constexpr int kPunchCells = 10;

constexpr int kWarnFontSize = 40;
constexpr int kBannerFontSize = 150;
constexpr int kBannerPauseMs = 540;

// TRANSLATORS: the money taken so far, at the top right from x = 400.
// Write %'d for the number to group its digits with commas (200,000).
constexpr const char* kMoneyText = N_("巻き上げた金：%d円");
// TRANSLATORS: blinks in the last 30 seconds, when rich kids flood
// the field; 40 pixels, from the top left.
constexpr const char* kWarnText = N_("GARIBOタイム");
// TRANSLATORS: the round is over; 150 pixels high, from x = 100, so
// a few letters at most.
constexpr const char* kBannerText = N_("そこまで!");
// What the numbers of the HUD are written with.
constexpr const char* kDigits = "0123456789:-,";

void DrawRun(const TileRun& run) {
    for (int i = 0; i < run.count; ++i) {
        const int along = i * run.step;
        if (run.across) {
            kit::DrawImage(along, run.fixed, *run.cell, 1);
        } else {
            kit::DrawImage(run.fixed, along, *run.cell, 1);
        }
    }
}

// Sprite row from the velocity: sideways only when it is mostly sideways.
int FacingRow(float vx, float vy) {
    if (std::abs(vx) > std::abs(vy)) {
        return vx >= 0.0f ? 3 : 2;
    }
    return vy < 0.0f ? 1 : 0;
}

}  // namespace

void S_Game::Draw() {
    kit::SetDrawTarget(fieldSurface);
    DrawScenery();
    DrawCoins();
    DrawHero();
    DrawPassersby();
    DrawPunchEffect();
    kit::SetDrawTarget(kit::kBackBuffer);

    kit::DrawImage(-cameraX, -cameraY, fieldSurface, 0);
    DrawHud();
}

void S_Game::DrawScenery() {
    for (int x = 0; x < kGroundTiles * kGroundStepX; x += kGroundStepX) {
        for (int y = 0; y < kGroundTiles * kGroundStepY; y += kGroundStepY) {
            kit::DrawImage(x, y, imgGround2, 1);
        }
    }
    for (const TileRun& strip : kGrass) {
        DrawRun(strip);
    }
    for (const TileRun& run : kFence) {
        DrawRun(run);
    }
    for (const PipeGroup& group : kPipes) {
        for (int i = 0; i < 3; ++i) {
            kit::DrawImageCentered(group.centres[i].x, group.centres[i].y, kPipeScale, 0.0,
                                   imgPipe[group.firstCell + i], 1, 0);
        }
    }
}

void S_Game::DrawHero() {
    const int x = static_cast<int>(heroX);
    const int y = static_cast<int>(heroY);
    const int cell = imgHero[facing * 4 + WalkStep(frame)];
    kit::DrawImageCentered(x, y, 1.0, 0.0, cell, 1, 0);
    if (charge > kGlowAboveCharge && frame % 2 == 0) {
        kit::SetBlendMode(kit::kBlendAdd, 255);
        kit::DrawImageCentered(x, y, 1.0, 0.0, cell, 1, 0);
        kit::SetBlendMode(kit::kBlendNormal, 0);
    }
}

void S_Game::DrawPassersby() {
    for (const Passerby& p : passersby) {
        if (!p.active) {
            continue;
        }
        const int row = FacingRow(p.vx, p.vy);
        kit::DrawImageCentered(static_cast<int>(p.x), static_cast<int>(p.y), 1.0, 0.0,
                               imgPasserby[p.kind][row * 4 + WalkStep(frame)], 1, 0);
    }
}

// Centred on the fist where the hero stands now. Cell 10, the effect's last
// active frame, does not exist and draws nothing.
void S_Game::DrawPunchEffect() {
    if (!punchActive || punchAge < 0 || punchAge >= kPunchCells || punchKind < 0 || punchKind > 1) {
        return;
    }
    kit::DrawImageCentered(static_cast<int>(fistX + heroX), static_cast<int>(fistY + heroY),
                           kPunchScale[punchKind], 0.0, imgPunch[punchAge], 1, 0);
}

// The HUD's texts ask for a dark edge: the kit outlines them when the
// player wants the HUD easier to read.
void S_Game::DrawHud() {
    const unsigned white = kit::MakeColor(255, 255, 255);
    const unsigned edge = kit::MakeColor(0, 0, 0);
    const int secondsLeft = SecondsLeft();
    kit::DrawTextFormatEdged(550, 0, white, edge, "%02d:%02d", secondsLeft / 60, secondsLeft % 60);
    kit::DrawTextFormatEdged(400, 40, white, edge, Tr(kMoneyText), moneyTaken);

    if (warnOn) {
        kit::SetFontSize(kWarnFontSize);
        kit::DrawText(0, 0, Tr(kWarnText), kit::MakeColor(255, 241, 55), edge);
        kit::SetFontSize(kHudFontSize);
    }

    // The last frame of the round holds the banner before it is shown.
    if (frame == roundLength) {
        kit::SetFontSize(kBannerFontSize);
        kit::DrawText(100, 200, Tr(kBannerText), kit::MakeColor(255, 0, 0), edge);
        kit::Wait(kBannerPauseMs);
        kit::SetFontSize(kHudFontSize);
    }
}

void S_Game::PrepareTexts() {
    kit::PrepareText(kHudFontSize, kDigits);
    kit::PrepareText(kHudFontSize, Tr(kMoneyText));
    kit::PrepareText(kWarnFontSize, Tr(kWarnText));
    kit::PrepareText(kBannerFontSize, Tr(kBannerText));
}
