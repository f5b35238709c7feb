// round_bot SEED FILE.keys: plays one round as a greedy player would (walks
// to the nearest coin that can be picked up, else to the nearest passer-by,
// and taps Z beside it) on the offscreen kit, and writes the keys it pressed
// as a key script the runner replays. Used to record a round rich in coins
// for the mix's measurements.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/key_hold.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "program/data_folder.h"
#include "program/program.h"
#include "program/scene_mgr.h"

namespace {

// The script ends this many passes after the round's last pass.
constexpr int kPassesAfterRound = 240;
constexpr int kMaxPasses = 20000;
// How far the player goes for a coin rather than a passer-by, and how much
// nearer a rich kid seems.
const double kCoinPull = std::getenv("COIN_PULL") ? std::atof(std::getenv("COIN_PULL")) : 0.0;
const double kRichKidPull = std::getenv("RICH_PULL") ? std::atof(std::getenv("RICH_PULL")) : 0.2;

class GreedyPlayer : public kit::KeySource, public ProgramHooks {
  public:
    GreedyPlayer() = default;

    void Read(char* keys) override {
        for (int i = 0; i < 256; ++i) {
            keys[i] = 0;
        }
        ++pass_;
        bool z = false, up = false, down = false, left = false, right = false;
        if (game_ == nullptr) {
            // Tap Z to leave the title, the story and the ending.
            z = pass_ % 8 == 0;
        } else {
            Steer(&z, &up, &down, &left, &right);
        }
        keys[key::Z] = z;
        keys[key::Up] = up;
        keys[key::Down] = down;
        keys[key::Left] = left;
        keys[key::Right] = right;
        std::string line;
        for (const auto& [down_, name] :
             {std::pair{z, "Z"}, std::pair{up, "UP"}, std::pair{down, "DOWN"},
              std::pair{left, "LEFT"}, std::pair{right, "RIGHT"}}) {
            if (down_) {
                line += std::string(" ") + name;
            }
        }
        if (line == last_ && run_ > 0) {
            ++run_;
        } else {
            Flush();
            last_ = line;
            run_ = 1;
        }
    }

    void AfterPass(int, const SceneMgr& scenes) override {
        game_ = const_cast<S_Game*>(dynamic_cast<const S_Game*>(&scenes.Current()));
        if (game_ != nullptr) {
            played_ = true;
            money_ = moneyTaken;
        } else if (played_) {
            ++after_;
        }
    }

    bool WantsPass(int pass) override { return pass < kMaxPasses && after_ < kPassesAfterRound; }

    void Flush() {
        if (run_ > 0) {
            script_ += std::to_string(run_) + last_ + "\n";
        }
        run_ = 0;
    }

    long Money() const { return money_; }
    int Passes() const { return pass_; }
    const std::string& Script() const { return script_; }

  private:
    void Steer(bool* z, bool* up, bool* down, bool* left, bool* right) {
        const S_Game& g = *game_;
        double bestCoin = 1e18;
        double tx = 0, ty = 0;
        for (const Coin& c : g.coins) {
            if (!c.active || c.age < 10) {
                continue;
            }
            const double d = std::hypot(c.x - g.heroX, c.y - g.heroY);
            if (d < bestCoin) {
                bestCoin = d;
                tx = c.x;
                ty = c.y;
            }
        }
        double bestPasserby = 1e18;
        double px = 0, py = 0;
        for (const Passerby& p : g.passersby) {
            if (!p.active) {
                continue;
            }
            // Rich kids count for more.
            const double d =
                std::hypot(p.x - g.heroX, p.y - g.heroY) * (p.kind == 1 ? kRichKidPull : 1.0);
            if (d < bestPasserby) {
                bestPasserby = d;
                px = p.x;
                py = p.y;
            }
        }
        const bool chaseCoin = bestCoin < 1e18 && bestCoin < kCoinPull * bestPasserby + 60.0;
        if (!chaseCoin && bestPasserby < 1e18) {
            tx = px;
            ty = py;
            // Beside it: punch on every other pass, facing it.
            if (std::hypot(px - g.heroX, py - g.heroY) < 70.0) {
                *z = (pass_ % 2) == 0;
            }
        }
        if (chaseCoin || bestPasserby < 1e18) {
            const double dx = tx - g.heroX;
            const double dy = ty - g.heroY;
            constexpr double kDead = 6.0;
            *right = dx > kDead;
            *left = dx < -kDead;
            *down = dy > kDead;
            *up = dy < -kDead;
        }
    }

    std::string script_;
    S_Game* game_ = nullptr;
    int pass_ = 0;
    bool played_ = false;
    int after_ = 0;
    long money_ = 0;
    std::string last_;
    int run_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: round_bot SEED FILE.keys\n");
        return 2;
    }
    std::string error;
    if (!FindDataFolder("", error)) {
        std::fprintf(stderr, "round_bot: %s\n", error.c_str());
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 2;
    }
    kit::SeedRandom(seed);
    GreedyPlayer player;
    std::unique_ptr<kit::Backend> backend =
        kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .keys = &player});
    kit::UseBackend(backend.get());
    const int status = RunProgram(&player);
    kit::UseBackend(nullptr);
    backend.reset();
    player.Flush();
    std::fprintf(out,
                 "# frames: %d seed: %u\n# A greedy player's round, recorded by round_bot.\n%s",
                 player.Passes(), seed, player.Script().c_str());
    std::fclose(out);
    std::printf("round_bot: %ld yen\n", player.Money());
    return status;
}
