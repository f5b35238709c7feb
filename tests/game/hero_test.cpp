// Walking and punching.
#include <cmath>
#include <numbers>

#include "tests/game/game_fixture.h"

namespace {

// Exercises walking and punching through Update, TapPunch and ChargedPunch on an empty field, with
// the hero at (600, 500).
class HeroTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        EmptyField(600.0, 500.0);
    }
    // Faces right, so that the fist offset is exactly (40, 0).
    void FaceRight() {
        // All four fields are set together; otherwise Update would derive the fist from the cosine
        // and sine of the angle.
        game->facingAngle = 0.0;
        game->fistX = 40.0;
        game->fistY = 0.0;
        game->facing = 3;
    }
    // Z held for `frames` frames, then released.
    void PressZ(int frames) {
        // Hold counts rise 1, 2, ... as for a key kept down, with ChargedPunch run each frame. The
        // final call, with Z up, is the release that may fire the charged punch.
        for (int k = 1; k <= frames; ++k) {
            keyHold[key::Z] = k;
            game->ChargedPunch();
        }
        keyHold[key::Z] = 0;
        game->ChargedPunch();
    }
};

// One arrow combination and what a single Update should give: the angle, the facing and the step
// in x and y.
struct WalkCase {
    const char* name;
    std::vector<int> keys;
    double angle;
    int facing;
    double dx, dy;
};

// Directions are tried in a fixed order (up-right, up-left, down-right, down-left, right, left,
// up, down), and the first whose keys are all held wins. So right+left+up walks up-right and
// up+down walks up. Diagonals move 6 on each axis, not 6 in length.
TEST_F(HeroTest, ArrowKeysPickTheFirstMatchingDirection) {
    const WalkCase cases[] = {
        {"up-right", {key::Right, key::Up}, -0.785398, 1, 6, -6},
        {"up-left", {key::Left, key::Up}, -2.356194, 1, -6, -6},
        {"down-right", {key::Right, key::Down}, 0.785398, 0, 6, 6},
        {"down-left", {key::Left, key::Down}, 2.356194, 0, -6, 6},
        {"right", {key::Right}, 0.0, 3, 6, 0},
        {"left", {key::Left}, 3.141592, 2, -6, 0},
        {"up", {key::Up}, -1.570796, 1, 0, -6},
        {"down", {key::Down}, 1.570796, 0, 0, 6},
        {"right+left+up", {key::Right, key::Left, key::Up}, -0.785398, 1, 6, -6},
        {"left+up+down", {key::Left, key::Up, key::Down}, -2.356194, 1, -6, -6},
        {"right+left+down", {key::Right, key::Left, key::Down}, 0.785398, 0, 6, 6},
        {"all four", {key::Right, key::Left, key::Up, key::Down}, -0.785398, 1, 6, -6},
        {"right+left", {key::Right, key::Left}, 0.0, 3, 6, 0},
        {"up+down", {key::Up, key::Down}, -1.570796, 1, 0, -6},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyField(600.0, 500.0);
        // All keys, Z included, are cleared so no case inherits the last one's. A count of 3 means
        // held, not just pressed.
        std::memset(keyHold, 0, sizeof keyHold);
        for (const int k : c.keys) {
            keyHold[k] = 3;
        }
        game->Update();
        EXPECT_EQ(game->heroX, 600.0 + c.dx);
        EXPECT_EQ(game->heroY, 500.0 + c.dy);
        // Angles are compared exactly with six-decimal constants, and the fist with 40 times the
        // cosine and sine of those same values.
        EXPECT_EQ(game->facingAngle, c.angle);
        EXPECT_EQ(game->facing, c.facing);
        EXPECT_EQ(game->fistX, std::cos(c.angle) * 40.0);
        EXPECT_EQ(game->fistY, std::sin(c.angle) * 40.0);
    }
}

// After one frame walking left (x 594, facing 2, angle 3.141592), a frame with no arrow must move
// nothing and keep the facing and the fist.
TEST_F(HeroTest, NoArrowKeepsPlaceFacingAndFist) {
    keyHold[key::Left] = 1;
    game->Update();
    keyHold[key::Left] = 0;
    const double fistX = game->fistX, fistY = game->fistY;
    game->Update();
    EXPECT_EQ(game->heroX, 594.0);
    EXPECT_EQ(game->heroY, 500.0);
    EXPECT_EQ(game->facing, 2);
    EXPECT_EQ(game->facingAngle, 3.141592);
    EXPECT_EQ(game->fistX, fistX);
    EXPECT_EQ(game->fistY, fistY);
}

struct BoundCase {
    const char* name;
    double x, y;
    std::vector<int> keys;
    double endX, endY;
};

// Bounds are 40 to 1238 in x and 40 to 900 in y, applied only on the side walked towards. From x
// 1250, walking right snaps back to 1238, walking left moves freely to 1244, and walking up leaves
// x at 1250.
TEST_F(HeroTest, BoundsApplyOnlyOnTheSideWalkedTowards) {
    const BoundCase cases[] = {
        {"right stops at maxX", 1236, 500, {key::Right}, 1238, 500},
        {"up stops at minY", 600, 43, {key::Up}, 600, 40},
        {"left stops at minX", 43, 500, {key::Left}, 40, 500},
        {"down stops at maxY", 600, 897, {key::Down}, 600, 900},
        {"diagonal stops at the corner", 1236, 898, {key::Right, key::Down}, 1238, 900},
        {"past maxX walking up stays past", 1250, 500, {key::Up}, 1250, 494},
        {"past maxX walking left is not pulled in", 1250, 500, {key::Left}, 1244, 500},
        {"past maxX walking right is put back", 1250, 500, {key::Right}, 1238, 500},
        {"past maxY walking right stays past", 600, 920, {key::Right}, 606, 920},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyField(c.x, c.y);
        std::memset(keyHold, 0, sizeof keyHold);
        for (const int k : c.keys) {
            keyHold[k] = 2;
        }
        game->Update();
        EXPECT_EQ(game->heroX, c.endX);
        EXPECT_EQ(game->heroY, c.endY);
    }
}

struct ReachCase {
    const char* name;
    bool charged;
    float distance;  // from the fist point, straight ahead
    bool hit;
};

// With FaceRight the fist is at 640, so the target stands the given distance beyond it. A tap
// reaches 56 and a charged punch 96, both inclusive; 0.01 more misses. A hit takes 1 or 3 off hp 5
// and shoves the target 40 along the facing. A miss still starts the effect.
TEST_F(HeroTest, PunchesReachExactlyTheirLength) {
    const ReachCase cases[] = {
        {"tap at 56", false, 56.0f, true},
        {"tap at 56.01", false, 56.01f, false},
        {"charged at 96", true, 96.0f, true},
        {"charged at 96.01", true, 96.01f, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyField(600.0, 500.0);
        FaceRight();
        const float startX = 640.0f + c.distance;
        Place(0, startX, 500.0f);
        if (c.charged) {
            PressZ(36);
        } else {
            // A hold of 1 marks Z as just pressed, which the tap needs.
            keyHold[key::Z] = 1;
            game->TapPunch();
        }
        const Passerby& p = game->passersby[0];
        EXPECT_EQ(p.hp, c.hit ? (c.charged ? 2 : 4) : 5);
        EXPECT_EQ(p.x, c.hit ? startX + 40.0f : startX);
        EXPECT_TRUE(game->punchActive);
        EXPECT_EQ(game->punchKind, c.charged ? 1 : 0);
    }
}

// The passer-by stands 40 past the fist. Releasing after 35 frames fires nothing but still resets
// the charge; 36 frames fire the charged punch, taking hp from 5 to 2.
TEST_F(HeroTest, ChargedPunchNeedsThirtySixFrames) {
    FaceRight();
    Place(0, 680.0f, 500.0f);
    PressZ(35);
    EXPECT_FALSE(game->punchActive);
    EXPECT_EQ(game->passersby[0].hp, 5);
    EXPECT_EQ(game->charge, 0);

    PressZ(36);
    EXPECT_TRUE(game->punchActive);
    EXPECT_EQ(game->punchKind, 1);
    EXPECT_EQ(game->passersby[0].hp, 2);
    EXPECT_EQ(game->charge, 0);
}

struct BurstCase {
    const char* name;
    bool charged;
    int kind, hp;
    int coins, hpAfter;
    float spread;
};

// From the table, an ordinary passer-by left standing drops 3 coins to a tap and 6 to a charged
// punch, and a rich kid three times that. A knock-out drops 6 or 20 to a tap and 16 or 60 to a
// charged punch, and widens the fan from pi/4 to pi/2. Hp can go below zero, as 1 − 3 = −2.
TEST_F(HeroTest, EveryHitBurstsTheCoinsOfItsRow) {
    const float narrow = static_cast<float>(std::numbers::pi / 4);
    const float wide = static_cast<float>(std::numbers::pi / 2);
    const BurstCase cases[] = {
        {"tap, ordinary, standing", false, 0, 5, 3, 4, narrow},
        {"tap, rich kid, standing", false, 1, 5, 9, 4, narrow},
        {"tap, ordinary, knocked out", false, 0, 1, 6, 0, wide},
        {"tap, rich kid, knocked out", false, 1, 1, 20, 0, wide},
        {"charged, ordinary, standing", true, 0, 5, 6, 2, narrow},
        {"charged, rich kid, standing", true, 1, 4, 18, 1, narrow},
        {"charged, ordinary, knocked out", true, 0, 3, 16, 0, wide},
        {"charged, rich kid, knocked out", true, 1, 1, 60, -2, wide},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyField(600.0, 500.0);
        // Coins are cleared per case so that coins[0] is the first coin of this hit's burst.
        for (Coin& coin : game->coins) {
            coin.active = false;
        }
        FaceRight();
        Place(0, 680.0f, 500.0f, c.kind, c.hp);
        rec.ClearLog();
        if (c.charged) {
            // Forty frames is past the 36 needed, so the release fires a charged punch.
            PressZ(40);
        } else {
            keyHold[key::Z] = 1;
            game->TapPunch();
        }
        EXPECT_EQ(game->passersby[0].hp, c.hpAfter);
        EXPECT_EQ(ActiveCoins(), c.coins);
        EXPECT_EQ(Count(PlayOnce(sndPunch)), 1);
        // The fan opens half the spread before the facing direction and
        // every coin starts where the shoved passer-by stands.
        const Coin& first = game->coins[0];
        EXPECT_NEAR(std::atan2(first.vy, first.vx), -c.spread / 2, 1e-6);
        // 720 is the passer-by's 680 plus the shove of 40.
        EXPECT_EQ(first.x, 720.0f);
        EXPECT_EQ(first.y, 500.0f);
    }
}

// One tap hits both slots 3 and 7, each with its own sound. Slot 9 is placed and then switched
// off. The ordinary passer-by's 3 coins fill slots 0 to 2 at 720, and the rich kid's 9 start at
// slot 3 at 730, its 690 plus the shove.
TEST_F(HeroTest, OnePunchHitsEveryoneInReachInSlotOrder) {
    FaceRight();
    Place(3, 680.0f, 500.0f);
    Place(7, 690.0f, 510.0f, 1);
    Place(9, 680.0f, 500.0f).active = false;  // an empty slot is never hit
    keyHold[key::Z] = 1;
    game->TapPunch();
    EXPECT_EQ(game->passersby[3].hp, 4);
    EXPECT_EQ(game->passersby[7].hp, 4);
    EXPECT_EQ(game->passersby[9].hp, 5);
    EXPECT_EQ(Count(PlayOnce(sndPunch)), 2);
    EXPECT_EQ(ActiveCoins(), 3 + 9);
    EXPECT_EQ(game->coins[0].x, 720.0f);  // slot 3's coins first
    EXPECT_EQ(game->coins[3].x, 730.0f);
}

// With nobody near, the effect still starts at age 0, but no coin appears and no punch sound
// plays.
TEST_F(HeroTest, PunchAtNobodyStillShowsTheEffectButIsSilent) {
    keyHold[key::Z] = 1;
    game->TapPunch();
    EXPECT_TRUE(game->punchActive);
    EXPECT_EQ(game->punchAge, 0);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(Count(PlayOnce(sndPunch)), 0);
}

// A hold count of 5 on the first frame is not a fresh press, so no tap fires, yet the charge still
// counts the frame.
TEST_F(HeroTest, ZAlreadyHeldWhenTheRoundStartsThrowsNoTapPunch) {
    keyHold[key::Z] = 5;
    game->Update();
    EXPECT_FALSE(game->punchActive);
    EXPECT_EQ(game->charge, 1);
}

// Each Update with Z down adds one to the charge, so it tracks the hold count; the first of them,
// at hold 1, also throws a tap. Releasing after 36 fires the charged punch and resets the charge,
// and the frame ends with the effect at age 1.
TEST_F(HeroTest, APressThrowsATapPunchThenTheChargedOneOnRelease) {
    FaceRight();
    Place(0, 680.0f, 500.0f);
    game->passersby[0].kind = 0;
    for (int k = 1; k <= 36; ++k) {
        keyHold[key::Z] = k;
        game->Update();
        EXPECT_EQ(game->charge, k);
    }
    keyHold[key::Z] = 0;
    game->Update();
    EXPECT_EQ(game->punchKind, 1);
    EXPECT_EQ(game->charge, 0);
    EXPECT_EQ(game->punchAge, 1);
}

// The first frame's tap leaves age 1 and each later frame adds one. The frame that reaches 11
// switches the effect off, so it is seen at ages 1 to 10.
TEST_F(HeroTest, PunchEffectLivesTenFramesAfterItsOwn) {
    keyHold[key::Z] = 1;
    game->Update();
    keyHold[key::Z] = 0;
    std::vector<int> ages{game->punchAge};
    while (game->punchActive) {
        game->Update();
        if (game->punchActive) {
            ages.push_back(game->punchAge);
        }
    }
    EXPECT_EQ(ages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(game->punchAge, 11);
}

}  // namespace
