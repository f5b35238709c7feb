// Coin bursts, flight, the magnet, pickup and drawing.
#include <cmath>
#include <numbers>

#include "tests/game/game_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;
// This is the spread of every burst below: a fan a quarter of pi wide around the burst's
// direction.
const float kQuarter = static_cast<float>(kPi / 4);

class CoinsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        EmptyField(600.0, 500.0);
    }
    static double Heading(const Coin& c) { return std::atan2(c.vy, c.vx); }
    static double Speed(const Coin& c) { return std::hypot(c.vx, c.vy); }
};

TEST_F(CoinsTest, NoCoinsNoDraws) {
    // A count of 0 or below draws no random numbers, so it leaves the random sequence of the rest
    // of the round as it was.
    for (const int count : {0, -1}) {
        const auto draws = kit::RandomCallCount();
        game->CoinBurst(100.0f, 100.0f, 0.0f, count, kQuarter);
        EXPECT_EQ(kit::RandomCallCount(), draws);
        EXPECT_EQ(ActiveCoins(), 0);
    }
}

struct FanCase {
    int count;
    std::vector<double> headings;  // relative to the burst's direction
};

TEST_F(CoinsTest, AFanStartsHalfASpreadBeforeAndStopsAStepShortAfter) {
    // Heading i is the direction minus spread/2 plus i*spread/count. For 3 coins the step is
    // pi/12, giving -pi/8, -pi/24 and pi/24, so the last coin ends a step short of +pi/8.
    const FanCase cases[] = {
        {3, {-kPi / 8, -kPi / 24, kPi / 24}},
        {2, {-kPi / 8, 0.0}},
        {1, {-kPi / 8}},
    };
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.count);
        for (Coin& coin : game->coins) {
            coin.active = false;
        }
        // Speed then phase, coin by coin.
        for (int i = 0; i < c.count; ++i) {
            // Two draws per coin: the speed comes out as the first draw plus 5, and the second
            // becomes anim.
            rec.ScriptRandom({i * 10, 7 + i});
        }
        game->CoinBurst(200.0f, 300.0f, 1.0f, c.count, kQuarter);
        ASSERT_EQ(ActiveCoins(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const Coin& coin = game->coins[i];
            EXPECT_NEAR(Heading(coin), 1.0 + c.headings[i], 1e-6);
            EXPECT_NEAR(Speed(coin), i * 10 + 5, 1e-5);
            EXPECT_EQ(coin.anim, 7 + i);
            EXPECT_EQ(coin.x, 200.0f);
            EXPECT_EQ(coin.y, 300.0f);
            EXPECT_EQ(coin.radius, 16);
            EXPECT_EQ(coin.age, 0);
        }
    }
}

TEST_F(CoinsTest, AFullPoolDropsTheLastCoinsOfTheFanButStillDrawsTheirSpeed) {
    for (int i = 0; i < S_Game::kCoinCount; ++i) {
        PlaceCoin(i, 1000.0f, 900.0f);
    }
    game->coins[7].active = false;
    game->coins[400].active = false;
    const auto draws = kit::RandomCallCount();
    game->CoinBurst(50.0f, 60.0f, 0.0f, 5, kQuarter);
    // A speed is drawn for all five coins of the fan, but a phase only for the two that find a
    // free slot, 7 and 400, which fills the pool.
    EXPECT_EQ(kit::RandomCallCount() - draws, 5u + 2u);  // five speeds, two phases
    EXPECT_EQ(ActiveCoins(), 500);
    EXPECT_EQ(game->coins[7].x, 50.0f);
    EXPECT_EQ(game->coins[400].x, 50.0f);
    EXPECT_NEAR(Heading(game->coins[7]), -kPi / 8, 1e-6);  // the fan's first coins
    EXPECT_LT(Heading(game->coins[7]), Heading(game->coins[400]));
}

TEST_F(CoinsTest, ACoinFliesTenMovesThenSettles) {
    rec.ScriptRandom({20, 0});  // 25 pixels a frame
    game->CoinBurst(100.0f, 300.0f, static_cast<float>(kPi * 7 / 8), 1, kQuarter);  // at 3/4 pi
    // A draw of 20 gives speed 25. A single coin at 7pi/8 heads to 7pi/8 - pi/8 = 3pi/4, so vx is
    // about -17.7 and vy about +17.7.
    Coin& c = game->coins[0];
    const float vy = c.vy;
    ASSERT_LT(c.vx, -15.0f);
    ASSERT_GT(vy, 15.0f);
    // Over nine updates x passes the left side and stops at 24, while y keeps adding vy.
    for (int i = 1; i <= 9; ++i) {
        game->UpdateCoins();
        EXPECT_EQ(c.age, i);
    }
    EXPECT_EQ(c.x, 24.0f);  // stopped at the left edge, still sliding down
    EXPECT_NEAR(c.y, 300.0f + 9 * vy, 1e-3);
    EXPECT_EQ(c.vy, vy);
    // The tenth update brings age to 10 and zeroes the velocity, after which the coin stays put.
    game->UpdateCoins();
    EXPECT_EQ(c.age, 10);
    EXPECT_EQ(c.vx, 0.0f);
    EXPECT_EQ(c.vy, 0.0f);
    const float y = c.y;
    game->UpdateCoins();
    EXPECT_EQ(c.y, y);
}

TEST_F(CoinsTest, TheMagnetPullsFromExactlyOneHundred) {
    struct MagnetCase {
        float x;
        float vx;
    };
    // Measured from x 600, a coin at 700 is exactly 100 away and gets vx -8, one at 700.01 gets
    // none, and one at 500 gets +8. The first update sets the pull without moving x.
    for (const MagnetCase m :
         {MagnetCase{700.0f, -8.0f}, MagnetCase{700.01f, 0.0f}, MagnetCase{500.0f, 8.0f}}) {
        Coin& c = PlaceCoin(0, m.x, 500.0f);
        game->UpdateCoins();
        EXPECT_EQ(c.x, m.x);
        EXPECT_EQ(c.vx, m.vx) << m.x;
        EXPECT_NEAR(c.vy, 0.0f, 1e-6);
    }
    // A pulled coin steps once; a hero who walks off leaves it lying.
    Coin& c = PlaceCoin(0, 700.0f, 500.0f);
    game->UpdateCoins();
    game->heroX = 100.0;
    game->UpdateCoins();
    // On the second update the coin steps its -8 to 692, and with the hero far off its vx becomes
    // 0.
    EXPECT_EQ(c.x, 692.0f);
    EXPECT_EQ(c.vx, 0.0f);
}

TEST_F(CoinsTest, PickupReachesExactlyFortyAndOnlyForSettledCoins) {
    struct PickupCase {
        float x;
        int age;
        bool collected;
    };
    // A coin is taken only within 40 of x 600 and at an age of at least 10. Each pickup adds 100
    // yen and plays one sound.
    const PickupCase cases[] = {
        {640.0f, 10, true},
        {640.01f, 10, false},
        {600.0f, 9, false},  // in flight, right over the hero
        {560.0f, 500, true},
    };
    for (const PickupCase& c : cases) {
        moneyTaken = 0;
        rec.ClearLog();
        Coin& coin = PlaceCoin(0, c.x, 500.0f, c.age);
        game->CollectCoins();
        EXPECT_EQ(coin.active, !c.collected) << c.x;
        EXPECT_EQ(moneyTaken, c.collected ? 100 : 0) << c.x;
        EXPECT_EQ(Calls("PlaySound").size(), c.collected ? 1u : 0u);
    }
}

TEST_F(CoinsTest, EveryCoinPickedUpPlaysItsOwnRandomSound) {
    PlaceCoin(3, 600.0f, 500.0f);
    PlaceCoin(9, 610.0f, 500.0f);
    PlaceCoin(11, 620.0f, 510.0f);
    // Each collected coin makes its own draw of an index into sndMoney.
    rec.ScriptRandom({2, 2, 0});
    game->CollectCoins();
    EXPECT_EQ(moneyTaken, 300);
    EXPECT_EQ(Calls("PlaySound"),
              (std::vector<std::string>{PlayOnce(sndMoney[2]), PlayOnce(sndMoney[2]),
                                        PlayOnce(sndMoney[0])}));
}

TEST_F(CoinsTest, CoinsSpinThroughSixteenCellsFromTheirOwnPhase) {
    const struct {
        int anim, cell;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {79, 15}, {80, 0}, {165, 1}};
    // The cell is anim / 5 mod 16: 79 gives 15, 80 wraps to 0, and 165 gives 33 mod 16 = 1.
    // Positions are drawn truncated, so 100.9 + i becomes 100 + i and 200.5 becomes 200.
    for (int i = 0; i < 6; ++i) {
        PlaceCoin(i, 100.9f + i, 200.5f).anim = cases[i].anim;
    }
    game->DrawCoins();
    const auto draws = Calls("DrawImageCentered");
    ASSERT_EQ(draws.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(draws[i], "DrawImageCentered(" + std::to_string(100 + i) + ",200,1,0," +
                                std::to_string(imgCoin[cases[i].cell]) + ",1,0)");
    }
}

}  // namespace
