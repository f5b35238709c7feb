// The kit's fast way of drawing the field (only the visible part, scenery
// reused) must put exactly the same pixels on the screen as drawing it all
// plainly. Plays the same busy round both ways and compares every picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/key_hold.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "program/program.h"
#include "program/program_state.h"
#include "program/scene_mgr.h"
#include "replay/key_script.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Into the game, then a long walk around the field punching all the way.
constexpr const char* kKeys = R"(2
1 Z
2
1 Z
30 RIGHT DOWN
1 Z
1
1 Z RIGHT
1 RIGHT
1 Z RIGHT
60 RIGHT
40 Z DOWN
30 LEFT
1 Z LEFT
1 LEFT
1 Z LEFT
80 UP RIGHT
60 DOWN LEFT
)";

// Fills the pools on the game's first frame, so that the field is crowded
// with figures and coins from the start.
void Crowd(S_Game& game) {
    for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
        game.SpawnPasserby(i % 2, 80.0f + 40.0f * static_cast<float>(i),
                           60.0f + 29.0f * static_cast<float>(i), 0.0f, 0.0f, 32.0f);
    }
    for (int i = 0; i < 25; ++i) {
        game.CoinBurst(100.0f + 45.0f * static_cast<float>(i),
                       120.0f + 30.0f * static_cast<float>(i), 0.3f * static_cast<float>(i), 20,
                       1.5707964f);
    }
}

// Runs the program for `passes` and hands every picture to `see`.
class Recorder : public ProgramHooks {
  public:
    Recorder(int passes, std::function<void(int, const std::vector<std::uint32_t>&)> see)
        : last(passes), look(std::move(see)), pixels(kWidth * kHeight) {}

    bool WantsPass(int pass) override { return pass <= last; }
    void AfterPass(int pass, const SceneMgr& scenes) override {
        if (scenes.CurrentId() == SceneId::Game && !crowded) {
            // The test's own business: the runner never changes the game.
            Crowd(const_cast<S_Game&>(dynamic_cast<const S_Game&>(scenes.Current())));
            crowded = true;
        }
        ASSERT_EQ(kit::ReadBackBuffer(pixels.data()), 0);
        look(pass, pixels);
    }

  private:
    int last;
    std::function<void(int, const std::vector<std::uint32_t>&)> look;
    std::vector<std::uint32_t> pixels;
    bool crowded = false;
};

void Play(bool fast, int passes, std::function<void(int, const std::vector<std::uint32_t>&)> see) {
    KeyScript keys;
    std::string error;
    ASSERT_TRUE(keys.Parse(kKeys, error)) << error;
    ResetProgramState(5);
    auto backend = kit::MakeSdlBackend(
        kit::SdlOptions{.offscreen = true, .keys = &keys, .fastSurfaces = fast});
    kit::UseBackend(backend.get());
    Recorder recorder(passes, std::move(see));
    EXPECT_EQ(RunProgram(&recorder), 0);
    kit::UseBackend(nullptr);
}

TEST(FastSurfaces, ShowExactlyThePixelsOfAPlainRedraw) {
    constexpr int kPasses = 360;
    std::vector<std::vector<std::uint32_t>> plain(kPasses + 1);
    Play(false, kPasses,
         [&](int pass, const std::vector<std::uint32_t>& pixels) { plain[pass] = pixels; });

    int compared = 0;
    Play(true, kPasses, [&](int pass, const std::vector<std::uint32_t>& pixels) {
        ASSERT_EQ(plain[pass].size(), pixels.size());
        // The whole picture at once; the first pixel that differs is named.
        if (pixels != plain[pass]) {
            const auto [fast, slow] =
                std::mismatch(pixels.begin(), pixels.end(), plain[pass].begin());
            const auto i = static_cast<std::size_t>(fast - pixels.begin());
            FAIL() << "pass " << pass << ", pixel (" << i % kWidth << ", " << i / kWidth
                   << "): " << *fast << " instead of " << *slow;
        }
        ++compared;
    });
    EXPECT_EQ(compared, kPasses);
}

}  // namespace
