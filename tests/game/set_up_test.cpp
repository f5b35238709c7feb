// Setting a round up and putting it away.
#include "tests/game/game_fixture.h"

namespace {

// Tests here use the GameTest fixture's `game`, `changes`, `rec` and `Count`; a test that installs
// its own backend puts `rec` back as the backend before it returns.
class SetUpTest : public GameTest {};

TEST_F(SetUpTest, FivePassersByStandWhereTheDrawsPutThem) {
    kit::RecordingBackend fresh;
    kit::UseBackend(&fresh);
    // The scripted draws are taken in pairs as x then y for the first five passersby, so the third
    // one stands at (17, 3).
    fresh.ScriptRandom({1000, 900, 0, 0, 17, 3, 500, 450, 999, 1});
    S_Game round(&changes);
    round.Initialize();

    const float expected[5][2] = {{1000, 900}, {0, 0}, {17, 3}, {500, 450}, {999, 1}};
    for (int i = 0; i < 5; ++i) {
        const Passerby& p = round.passersby[i];
        EXPECT_TRUE(p.active) << i;
        EXPECT_EQ(p.x, expected[i][0]) << i;
        EXPECT_EQ(p.y, expected[i][1]) << i;
        EXPECT_EQ(p.kind, 0);
        EXPECT_EQ(p.hp, 5);
        EXPECT_EQ(p.moveTicks, 0);
        EXPECT_EQ(p.vx, 0.0f);
        EXPECT_EQ(p.vy, 0.0f);
        EXPECT_EQ(p.radius, 32.0f);
    }
    // The pool's other slots stay inactive at (0, 0), yet they still carry the radius of 32.
    for (int i = 5; i < S_Game::kPasserbyCount; ++i) {
        const Passerby& p = round.passersby[i];
        EXPECT_FALSE(p.active) << i;
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.radius, 32.0f);
    }
    for (const Coin& c : round.coins) {
        EXPECT_FALSE(c.active);
    }
    round.Finalize();
    kit::UseBackend(&rec);
}

TEST_F(SetUpTest, HeroStartsTopLeftFacingDown) {
    EXPECT_EQ(game->heroX, 100.0);
    EXPECT_EQ(game->heroY, 100.0);
    EXPECT_EQ(game->heroRadius, 24.0);
    EXPECT_EQ(game->facing, 0);
    EXPECT_EQ(game->charge, 0);
    // The exact compare needs facingAngle to be this literal. The fist values match a reach of 40
    // at that angle: 40·cos(1.570796) ≈ 1.307e-5 and 40·sin(1.570796) ≈ 40.
    EXPECT_EQ(game->facingAngle, 1.570796);
    EXPECT_NEAR(game->fistX, 0.0000130718, 1e-9);
    EXPECT_NEAR(game->fistY, 40.0, 1e-9);
    EXPECT_EQ(game->roundLength, 5400);
    EXPECT_EQ(game->frame, 0);
    EXPECT_FALSE(game->roundOver);
    EXPECT_FALSE(game->warnOn);
    EXPECT_FALSE(game->punchActive);
    EXPECT_EQ(game->maxX, 1238);
    EXPECT_EQ(game->maxY, 900);
    EXPECT_EQ(game->minX, 40);
    EXPECT_EQ(game->minY, 40);
}

TEST_F(SetUpTest, StartsMusicMakesTheFieldAndSetsTheHudSize) {
    kit::RecordingBackend fresh;
    kit::UseBackend(&fresh);
    LoadAssets();
    // The log is cleared after LoadAssets so that it holds only the calls that Initialize makes.
    fresh.ClearLog();
    moneyTaken = 123456;  // whatever the round before left
    S_Game round(&changes);
    round.Initialize();

    EXPECT_EQ(moneyTaken, 0);
    const auto& log = fresh.Log();
    const auto at = [&](const std::string& line) {
        // This gives the index of the first matching line, or log.size() when the line is absent.
        // The ASSERT below therefore makes sure the music call exists before any order is
        // compared.
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    const std::string music = "PlaySound(" + std::to_string(bgmGame) + ",3,1)";
    ASSERT_LT(at(music), static_cast<long>(log.size()));
    EXPECT_LT(at(music), at("MakeSurface(1280,960,0)"));
    EXPECT_LT(at("MakeSurface(1280,960,0)"), at("SetFontSize(20)"));
    // The font size has to be the very last call, so the HUD size is what the round is left with.
    EXPECT_EQ(log.back(), "SetFontSize(20)");
    EXPECT_EQ(fresh.FontSize(), 20);
    round.Finalize();
    kit::UseBackend(&rec);
}

TEST_F(SetUpTest, FinalizeGivesTheFieldSurfaceBack) {
    // Finalize has to release exactly one image, the field surface, and delete it only once.
    const int before = rec.LiveImages();
    const int surface = game->fieldSurface;
    game->Finalize();
    EXPECT_EQ(rec.LiveImages(), before - 1);
    EXPECT_EQ(Count("DeleteImage(" + std::to_string(surface) + ")"), 1);
}

TEST_F(SetUpTest, AHundredRoundsHoldNoMoreSurfacesThanOne) {
    // The fixture's round is put away first, so `idle` does not count its surface.
    game->Finalize();
    game.reset();
    const int idle = rec.LiveImages();
    int mostAlive = 0;
    for (int round = 0; round < 100; ++round) {
        S_Game g(&changes);
        g.Initialize();
        g.Update();
        g.Draw();
        mostAlive = std::max(mostAlive, rec.LiveImages());
        g.Finalize();
    }
    // Each round may hold just one surface beyond idle and must give it back. A surface leaked per
    // round would push the count to idle + 100.
    EXPECT_EQ(mostAlive, idle + 1);
    EXPECT_EQ(rec.LiveImages(), idle);
}

}  // namespace
