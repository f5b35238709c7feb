// The camera, the warning's timing and the end of the round.
#include "tests/game/game_fixture.h"

namespace {

// Each test starts from EmptyField(600, 500); the round-end test repeats it before each Update it
// checks.
class ClockCameraTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        EmptyField(600.0, 500.0);
    }
};

// Counts the pauses, which the recording log would also show, without the log.
class WaitCounter : public kit::Observer {
  public:
    void OnPlaySound(int, int) override {}
    void OnStopSound(int) override {}
    // The sound callbacks do nothing; only pause lengths are kept, in order, so a whole round can
    // run with the log off.
    void OnWait(int ms) override { waits.push_back(ms); }
    std::vector<int> waits;
};

TEST_F(ClockCameraTest, TheViewFollowsTheHeroWithinTheField) {
    const struct {
        double heroX, heroY;
        int cameraX, cameraY;
    } cases[] = {
        {300.0, 100.0, 0, 0},      {960.0, 900.0, 640, 480}, {500.7, 250.9, 180, 10},
        {1250.0, 930.0, 640, 480}, {640.0, 480.0, 320, 240}, {40.0, 40.0, 0, 0},
    };
    // The camera is the hero's position less 320 and 240, truncated and held between 0 and 640 by
    // 480. So 500.7 gives 180, 250.9 gives 10, and 900 gives 660, which is held to 480.
    for (const auto& c : cases) {
        game->heroX = c.heroX;
        game->heroY = c.heroY;
        game->FollowHero();
        EXPECT_EQ(game->cameraX, c.cameraX) << c.heroX;
        EXPECT_EQ(game->cameraY, c.cameraY) << c.heroY;
    }
}

TEST_F(ClockCameraTest, TheWarningShowsNineFramesOfEachOfTheLastThirtySeconds) {
    int shown = 0;
    for (int f = 1; f <= 5400; ++f) {
        game->frame = f;
        game->TimeWarning();
        // The warning shows when f % 60 is 51 to 59, from frame 3651 on, over the last 1800 of
        // 5400 frames: 30 * 9 = 270 frames. Frame 5400 is 0 mod 60 and stays off.
        const bool expected = f >= 3651 && f % 60 >= 51;
        ASSERT_EQ(game->warnOn, expected) << "frame " << f;
        shown += game->warnOn ? 1 : 0;
        if (f == 3600) {
            EXPECT_EQ(game->warnLevel, 0);
        }
        if (f == 3652 || f == 3659) {
            EXPECT_EQ(game->warnLevel, 260);
        }
    }
    EXPECT_EQ(shown, 270);
    EXPECT_FALSE(game->warnOn);
}

TEST_F(ClockCameraTest, TheLowerBoundsHoldAfterABumpTheUpperOnesDoNot) {
    game->heroX = 12.0;
    game->heroY = 1000.0;
    // An x below 40 is raised to 40, while a y of 1000 is left as it is.
    game->ClampHeroToLowerBounds();
    EXPECT_EQ(game->heroX, 40.0);
    EXPECT_EQ(game->heroY, 1000.0);
}

TEST_F(ClockCameraTest, TheRoundEndsOnThe5401stUpdate) {
    const struct {
        int money;
        SceneId ending;
    } cases[] = {{199999, SceneId::Result2}, {200000, SceneId::Result}, {0, SceneId::Result2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        // SetUp is rerun for each case, so money, frame and log start fresh.
        GameTest::SetUp();
        EmptyField(600.0, 500.0);
        changes.requests.clear();
        moneyTaken = c.money;
        game->frame = 5399;
        game->Update();
        EXPECT_EQ(game->frame, 5400);
        EXPECT_FALSE(game->roundOver);
        EXPECT_TRUE(changes.requests.empty());
        EXPECT_TRUE(Calls("Wait").empty());

        // Only the 5401st Update ends the round: one pause of 540, one stop of the game music, and
        // Result only from 200000 yen up.
        EmptyField(600.0, 500.0);
        game->Update();
        EXPECT_TRUE(game->roundOver);
        EXPECT_EQ(Calls("Wait"), std::vector<std::string>{"Wait(540)"});
        EXPECT_EQ(Count("StopSound(" + std::to_string(bgmGame) + ")"), 1);
        EXPECT_EQ(changes.requests, std::vector<SceneId>{c.ending});
    }
}

TEST_F(ClockCameraTest, ABumpInTheLastUpdateCanCostTheGoodEnding) {
    moneyTaken = 200000;
    game->frame = 5400;
    Place(0, 550.0f, 500.0f);
    game->Update();
    // A passer-by at 550 bumps the hero in that last Update, taking 200 of the 200000 before the
    // ending is chosen.
    EXPECT_EQ(moneyTaken, 199800);
    EXPECT_EQ(changes.requests, std::vector<SceneId>{SceneId::Result2});
}

TEST_F(ClockCameraTest, AWholeRoundPausesTwiceAndAsksForOneEnding) {
    GameTest::SetUp();  // the set-up's own passers-by, no keys
    WaitCounter waits;
    kit::SetObserver(&waits);
    rec.SetLogging(false);
    // Draw runs only while no ending has been asked for; a whole round counts two pauses of 540.
    for (int update = 1; update <= 5401; ++update) {
        game->Update();
        if (update <= 5400) {
            EXPECT_TRUE(changes.requests.empty());
            game->Draw();
        }
    }
    kit::SetObserver(nullptr);
    EXPECT_EQ(waits.waits, (std::vector<int>{540, 540}));
    EXPECT_EQ(changes.requests, std::vector<SceneId>{SceneId::Result2});
}

}  // namespace
