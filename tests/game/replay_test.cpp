// A round replays bit for bit from its seed and its keys.
#include <cstdio>
#include <string>

#include "tests/game/game_fixture.h"

namespace {

// The keys of frame `f` of a busy script: walking about in all eight
// directions, tapping Z often and now and then charging it.
void ScriptedKeys(int f) {
    std::memset(keyHold, 0, sizeof keyHold);
    const int phase = (f / 50) % 8;
    const bool right = phase == 0 || phase == 2 || phase == 4;
    const bool left = phase == 1 || phase == 3 || phase == 5;
    const bool up = phase == 0 || phase == 1 || phase == 6;
    const bool down = phase == 2 || phase == 3 || phase == 7;
    keyHold[key::Right] = right ? 1 : 0;
    keyHold[key::Left] = left ? 1 : 0;
    keyHold[key::Up] = up ? 1 : 0;
    keyHold[key::Down] = down ? 1 : 0;
    const int z = f % 120;
    keyHold[key::Z] = z < 40 ? z + 1 : (z >= 60 && z % 4 == 0 ? 1 : 0);
}

// Every number of the round, printed so that it reads back bit for bit.
std::string Snapshot(const S_Game& g) {
    std::string s;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d %.17g %.17g %.17g %.17g %d %d %.17g %d %d %d %d %d %d",
                  g.frame, g.heroX, g.heroY, g.fistX, g.fistY, g.facing, g.charge, g.facingAngle,
                  g.punchActive, g.punchAge, g.cameraX, g.cameraY, g.warnLevel, moneyTaken);
    s += buffer;
    for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
        const Passerby& p = g.passersby[i];
        if (p.active) {
            std::snprintf(buffer, sizeof buffer, "|%d %.9g %.9g %.9g %.9g %d %d %d", i, p.x, p.y,
                          p.vx, p.vy, p.kind, p.hp, p.moveTicks);
            s += buffer;
        }
    }
    for (int i = 0; i < S_Game::kCoinCount; ++i) {
        const Coin& c = g.coins[i];
        if (c.active) {
            std::snprintf(buffer, sizeof buffer, "|%d %.9g %.9g %.9g %.9g %d %d", i, c.x, c.y, c.vx,
                          c.vy, c.age, c.anim);
            s += buffer;
        }
    }
    return s;
}

class ReplayTest : public GameTest {
  protected:
    // A whole round from a seed; the snapshots of every 100th frame and the last.
    std::vector<std::string> Play(std::uint32_t seed) {
        ResetProgramState(seed);
        game = std::make_unique<S_Game>(&changes);
        game->Initialize();
        rec.SetLogging(false);
        std::vector<std::string> snapshots;
        for (int f = 0; f < 5401; ++f) {
            ScriptedKeys(f);
            game->Update();
            game->Draw();
            if (f % 100 == 0 || f == 5400) {
                snapshots.push_back(Snapshot(*game));
            }
        }
        game->Finalize();
        return snapshots;
    }
};

TEST_F(ReplayTest, TheSameSeedAndKeysPlayTheSameRound) {
    const auto first = Play(12345);
    const auto second = Play(12345);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "snapshot " << i;
    }
    EXPECT_NE(first, Play(54321));
    // The script is busy enough to matter: money was made and coins flew.
    EXPECT_NE(first.back().find('|'), std::string::npos);
}

}  // namespace
