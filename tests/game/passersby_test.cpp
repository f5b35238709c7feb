// Arrivals, walking, fleeing, knock-outs and bumps.
#include <cmath>
#include <numbers>

#include "tests/game/game_fixture.h"

namespace {

// Tests arrivals and passer-by movement on a field emptied at the start, with the hero at (600,
// 500).
class PassersbyTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        EmptyField(600.0, 500.0);
    }
};

// One frame's arrival check: the random values to script, and whether and what it spawns.
struct ScheduleCase {
    int frame;
    std::vector<int> draws;  // scripted results, in the order drawn
    bool spawns;
    int kind;
    float x, y;
};

// Up to frame 3600, an arrival comes every 200 frames at x 300 with a random y and kind. After
// that, a rich kid comes every 6 frames with a random y and x. So frame 3800 brings nobody while
// 5400 does, and each case must make exactly as many draws as it scripts.
TEST_F(PassersbyTest, ArrivalsFollowTheClock) {
    const ScheduleCase cases[] = {
        {0, {450, 1}, true, 1, 300.0f, 450.0f},  // y first, then kind
        {200, {900, 0}, true, 0, 300.0f, 900.0f},
        {201, {}, false, 0, 0, 0},
        {3400, {10, 1}, true, 1, 300.0f, 10.0f},
        {3600, {100, 0}, true, 0, 300.0f, 100.0f},  // exactly 30 s left: still the early rule
        {3602, {}, false, 0, 0, 0},
        {3606, {200, 1280}, true, 1, 1280.0f, 200.0f},  // y first, then x; always a rich kid
        {3800, {}, false, 0, 0, 0},                     // a multiple of 200, but not of 6
        {5400, {0, 0}, true, 1, 0.0f, 0.0f},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.frame);
        EmptyField();
        game->frame = c.frame;
        for (const int v : c.draws) {
            // Each value is queued by its own call, so the draws come back in table order.
            rec.ScriptRandom({v});
        }
        // Counting random calls catches an extra or missing draw, even on frames with no arrival.
        const auto drawsBefore = kit::RandomCallCount();
        game->SchedulePassersby();
        EXPECT_EQ(kit::RandomCallCount() - drawsBefore, c.draws.size());
        ASSERT_EQ(ActivePassersby(), c.spawns ? 1 : 0);
        if (c.spawns) {
            const Passerby& p = game->passersby[0];
            EXPECT_EQ(p.kind, c.kind);
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
            EXPECT_EQ(p.vx, 0.0f);
            EXPECT_EQ(p.vy, 0.0f);
            EXPECT_EQ(p.hp, 5);
            EXPECT_EQ(p.radius, 32.0f);
        }
    }
}

// Calling the base SetUp again replaces the emptied round with a fresh one holding its five
// passers-by. The first Update, at frame 0, adds one more in slot 5 at x 300, as the early rule
// gives.
TEST_F(PassersbyTest, AFirstUpdateAddsASixthToTheFive) {
    GameTest::SetUp();  // the five of the set-up, untouched
    game->Update();
    EXPECT_EQ(ActivePassersby(), 6);
    EXPECT_EQ(game->passersby[5].x, 300.0f);
}

// With all 30 slots full, SpawnPasserby changes nothing. At frame 0 SchedulePassersby still draws
// its two numbers though the arrival is lost. Freeing slot 29 before frame 1 brings no retry and
// no draw.
TEST_F(PassersbyTest, AFullPoolTurnsArrivalsAwayWithoutRetrying) {
    for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
        Place(i, 100.0f + i, 800.0f);
    }
    const Passerby before = game->passersby[0];
    game->SpawnPasserby(1, 1.0f, 2.0f, 3.0f, 4.0f, 32.0f);
    EXPECT_EQ(game->passersby[0].x, before.x);
    EXPECT_EQ(ActivePassersby(), 30);

    // The arrival of frame 0 is lost; frame 1 does not try again.
    game->frame = 0;
    auto draws = kit::RandomCallCount();
    game->SchedulePassersby();
    EXPECT_EQ(kit::RandomCallCount() - draws, 2u);
    game->passersby[29].active = false;
    game->frame = 1;
    draws = kit::RandomCallCount();
    game->SchedulePassersby();
    EXPECT_EQ(kit::RandomCallCount() - draws, 0u);
    EXPECT_FALSE(game->passersby[29].active);
}

// With slots 0 and 2 taken, the arrival goes to slot 1 and slot 3 stays free.
TEST_F(PassersbyTest, ArrivalsTakeTheLowestFreeSlot) {
    Place(0, 100.0f, 800.0f);
    Place(2, 100.0f, 800.0f);
    game->SpawnPasserby(1, 5.0f, 6.0f, 0.0f, 0.0f, 32.0f);
    EXPECT_TRUE(game->passersby[1].active);
    EXPECT_EQ(game->passersby[1].x, 5.0f);
    EXPECT_FALSE(game->passersby[3].active);
}

struct ClampCase {
    float x, y, vx, vy;
    float endX, endY;
};

// Each update moves by the velocity first, then clamps x to 64..1216 and y to 32..896, leaving the
// velocity alone. So 65 − 2 = 63 becomes 64 while y goes 400 + 1 = 401, and 1215 + 2 = 1217
// becomes 1216.
TEST_F(PassersbyTest, EdgesHoldThePositionButNotTheVelocity) {
    const ClampCase cases[] = {
        {0.0f, 900.0f, 0.0f, 0.0f, 64.0f, 896.0f},
        {1280.0f, 0.0f, 0.0f, 0.0f, 1216.0f, 32.0f},
        {65.0f, 400.0f, -2.0f, 1.0f, 64.0f, 401.0f},
        {1215.0f, 895.0f, 2.0f, 2.0f, 1216.0f, 896.0f},
    };
    for (const ClampCase& c : cases) {
        EmptyField(600.0, 500.0);
        Passerby& p = Place(0, c.x, c.y);
        p.vx = c.vx;
        p.vy = c.vy;
        game->UpdatePassersby();
        EXPECT_EQ(p.x, c.endX);
        EXPECT_EQ(p.y, c.endY);
        EXPECT_EQ(p.vx, c.vx);
        EXPECT_EQ(p.vy, c.vy);
    }
}

// From 38, the first update draws nothing and leaves vx at 0. The next reaches 40 and picks a step
// from two draws: 0 and 4 give vx −2 and vy 2.
TEST_F(PassersbyTest, OrdinaryPassersByPickANewStepEveryFortyUpdates) {
    Passerby& p = Place(0, 200.0f, 800.0f);
    p.moveTicks = 38;
    auto draws = kit::RandomCallCount();
    game->UpdatePassersby();
    EXPECT_EQ(kit::RandomCallCount(), draws);
    EXPECT_EQ(p.vx, 0.0f);

    rec.ScriptRandom({0, 4});  // vx first, then vy
    game->UpdatePassersby();
    EXPECT_EQ(p.moveTicks, 40);
    EXPECT_EQ(p.vx, -2.0f);
    EXPECT_EQ(p.vy, 2.0f);
}

// One draw picks the heading as k × pi/16 at speed 1. vx is only checked as near zero, since a
// float cosine of a right angle is not exactly 0. The hero is 500 away, too far for the kid to
// flee.
TEST_F(PassersbyTest, RichKidsRoamOnThirtyTwoHeadings) {
    Passerby& p = Place(0, 200.0f, 800.0f, 1);
    p.moveTicks = 79;
    rec.ScriptRandom({8});  // 8 x pi/16: straight down
    game->UpdatePassersby();
    EXPECT_EQ(p.vy, 1.0f);
    EXPECT_LT(std::abs(p.vx), 1e-7f);

    p.moveTicks = 79;
    rec.ScriptRandom({16});  // straight left
    game->UpdatePassersby();
    EXPECT_EQ(p.vx, -1.0f);
}

// At 150 from the hero, the rich kid runs straight away at speed 4; at 150.01 it stays put. The
// hero leaving does not undo the flight: ten updates later vx is still 4.
TEST_F(PassersbyTest, RichKidsFleeWithinOneHundredFiftyAndKeepFleeing) {
    struct FleeCase {
        float x;
        bool flees;
    };
    for (const FleeCase c : {FleeCase{750.0f, true}, FleeCase{750.01f, false}}) {
        EmptyField(600.0, 500.0);
        Passerby& p = Place(0, c.x, 500.0f, 1);
        game->UpdatePassersby();
        EXPECT_NEAR(p.vx, c.flees ? 4.0f : 0.0f, 1e-6) << c.x;
        EXPECT_NEAR(p.vy, 0.0f, 1e-6) << c.x;
    }
    // The hero gone, the kid runs on until its next new heading.
    Passerby& p = game->passersby[0];
    p.vx = 4.0f;
    p.vy = 0.0f;
    game->heroX = 100.0;
    game->heroY = 100.0;
    for (int i = 0; i < 10; ++i) {
        game->UpdatePassersby();
    }
    EXPECT_EQ(p.vx, 4.0f);
}

// Contact is at 56 between centres. The passer-by at 544 bumps the hero from 600 to 630, away from
// it, with one bump sound. At 543.99, 56.01 away, nothing happens.
TEST_F(PassersbyTest, ABumpAtFiftySixThrowsTheHeroThirtyAway) {
    struct BumpCase {
        float x;
        bool bumps;
    };
    for (const BumpCase c : {BumpCase{544.0f, true}, BumpCase{543.99f, false}}) {
        EmptyField(600.0, 500.0);
        rec.ClearLog();
        Place(0, c.x, 500.0f);
        game->UpdatePassersby();
        EXPECT_EQ(game->heroX, c.bumps ? 630.0 : 600.0) << c.x;
        EXPECT_EQ(game->heroY, 500.0);
        EXPECT_EQ(Count(PlayOnce(sndBump)), c.bumps ? 1 : 0);
    }
}

// A bump takes 200 only when at least 200 is held, and then drops 2 coins from x 630 at angles
// −pi/8 and 0. A total of 199 is left untouched and drops no coins.
TEST_F(PassersbyTest, ABumpTakesTwoHundredOnlyFromTwoHundredUp) {
    struct MoneyCase {
        int money, left, coins;
    };
    for (const MoneyCase c :
         {MoneyCase{199, 199, 0}, MoneyCase{200, 0, 2}, MoneyCase{5000, 4800, 2}}) {
        SCOPED_TRACE(c.money);
        EmptyField(600.0, 500.0);
        for (Coin& coin : game->coins) {
            coin.active = false;
        }
        moneyTaken = c.money;
        Place(0, 550.0f, 500.0f);
        game->UpdatePassersby();
        EXPECT_EQ(moneyTaken, c.left);
        EXPECT_EQ(ActiveCoins(), c.coins);
        if (c.coins == 2) {
            // From where the hero landed, towards where he was thrown.
            EXPECT_EQ(game->coins[0].x, 630.0f);
            EXPECT_NEAR(std::atan2(game->coins[0].vy, game->coins[0].vx), -std::numbers::pi / 8,
                        1e-6);
            EXPECT_NEAR(std::atan2(game->coins[1].vy, game->coins[1].vx), 0.0, 1e-6);
        }
    }
}

// Walking 30 a frame, the passer-by reaches 580 and bumps the hero to 630. It then reaches 610 and
// bumps him to 660: two bumps, two sounds, and 1000 down to 600.
TEST_F(PassersbyTest, ABumpRepeatsInEveryFrameOfContact) {
    moneyTaken = 1000;
    Passerby& p = Place(0, 550.0f, 500.0f);
    p.vx = 30.0f;  // keeps walking into the hero
    game->UpdatePassersby();
    game->UpdatePassersby();
    EXPECT_EQ(moneyTaken, 600);
    EXPECT_EQ(game->heroX, 660.0);
    EXPECT_EQ(Count(PlayOnce(sndBump)), 2);
}

// The fist is set to (40, 0) by hand. In one Update the tap knocks hp from 1 to 0 with 6 coins.
// The passer-by still moves and bumps the hero for 200 and 2 coins, and only after that is its
// slot freed.
TEST_F(PassersbyTest, AKnockedOutPasserByMovesAndBumpsOnceMoreThenFreesItsSlot) {
    game->facingAngle = 0.0;
    game->fistX = 40.0;
    game->fistY = 0.0;
    moneyTaken = 1000;
    Passerby& p = Place(4, 680.0f, 500.0f, 0, 1);
    p.vx = -70.0f;  // shoved to 720, walks back to 650: within reach of the hero
    keyHold[key::Z] = 1;
    game->Update();
    EXPECT_FALSE(p.active);
    EXPECT_EQ(p.hp, 0);
    EXPECT_EQ(p.x, 650.0f);
    EXPECT_EQ(moneyTaken, 800);
    EXPECT_EQ(Count(PlayOnce(sndBump)), 1);
    EXPECT_EQ(ActiveCoins(), 6 + 2);

    // The next arrival takes the freed slot once the lower ones are taken.
    for (int i = 0; i < 4; ++i) {
        game->passersby[i].active = true;
    }
    game->SpawnPasserby(1, 1.0f, 1.0f, 0.0f, 0.0f, 32.0f);
    EXPECT_TRUE(p.active);
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.hp, 5);
}

}  // namespace
