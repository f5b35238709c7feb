// A known state of the round drawn by the offscreen SDL kit, checked pixel
// by pixel: the view's copy of the field, the sprite cells the state picks,
// and the HUD's texts at their corners.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/assets.h"
#include "common/key_hold.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "program/program_state.h"
#include "tests/game/png_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480;

// The ground tile tells every pixel's place: red is x, green is y in the tile.
std::uint32_t Ground(int x, int y) {
    return 0xFF000040u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8;
}

// A figure cell: an opaque 40 x 40 square of a colour naming sheet, row and
// column, in a transparent 64 x 64 cell.
std::uint32_t Figure(int sheet, int row, int column) {
    return 0xFF000000u | static_cast<std::uint32_t>(0x30 + 0x50 * sheet) << 16 |
           static_cast<std::uint32_t>(10 + 50 * row) << 8 |
           static_cast<std::uint32_t>(10 + 50 * column);
}

void WriteSheet(const fs::path& path, int sheet) {
    ASSERT_TRUE(testpng::Write(path.string(), 256, 256, [&](int x, int y) {
        const int cx = x % 64, cy = y % 64;
        const bool inside = cx >= 12 && cx < 52 && cy >= 12 && cy < 52;
        return inside ? Figure(sheet, y / 64, x / 64) : 0u;
    }));
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("doromoka-game-" + std::to_string(getpid()));
        fs::create_directories(folder / "File" / "Graph");
        const fs::path graph = folder / "File" / "Graph";
        ASSERT_TRUE(testpng::Write((graph / "vacant_land.png").string(), 240, 180, Ground));
        WriteSheet(graph / "character_main.png", 0);
        WriteSheet(graph / "wildcharacter.png", 1);
        WriteSheet(graph / "GARIBO.png", 2);

        home = fs::current_path();
        fs::current_path(folder);
        backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true});
        kit::UseBackend(backend.get());
        ASSERT_EQ(kit::Init(), 0) << kit::LastError();
        kit::SetDrawTarget(kit::kBackBuffer);
        kit::SetFontType(2);
        kit::SetFontFace("HGP行書体", -1);
        kit::SetFontSize(20);
        LoadAssets();  // the missing pictures draw nothing
        ResetProgramState();
    }
    void TearDown() override {
        kit::End();
        kit::UseBackend(nullptr);
        fs::current_path(home);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::vector<std::uint32_t> Screen() {
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        EXPECT_EQ(kit::ReadBackBuffer(pixels.data()), 0);
        return pixels;
    }
    // Whether any pixel of the rectangle has colour `c` (alpha ignored).
    static bool Any(const std::vector<std::uint32_t>& screen, int x0, int y0, int x1, int y1,
                    bool (*match)(std::uint32_t)) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (match(screen[y * kWidth + x])) {
                    return true;
                }
            }
        }
        return false;
    }

    fs::path folder, home;
    std::unique_ptr<kit::Backend> backend;
};

bool White(std::uint32_t p) {
    return (p & 0xFFFFFFu) == 0xFFFFFFu;
}
bool Yellow(std::uint32_t p) {
    return (p & 0xFFFFFFu) == 0xFFF137u;
}

TEST_F(ScreenshotTest, AKnownStateLooksAsItShould) {
    class NoChanges : public ISceneChanger {
        void ChangeScene(SceneId) override {}
    } changes;
    S_Game game(&changes);
    game.Initialize();
    for (Passerby& p : game.passersby) {
        p.active = false;
    }
    game.cameraX = 100;
    game.cameraY = 50;
    game.heroX = 400.7;
    game.heroY = 300.2;
    game.facing = 3;
    game.frame = 25;  // walk step 1
    Passerby& kid = game.passersby[0];
    kid.active = true;
    kid.kind = 1;
    kid.x = 250.9f;
    kid.y = 200.5f;
    kid.vx = -2.0f;  // mostly left: row 2
    kid.vy = 1.0f;
    moneyTaken = 1200;

    kit::ClearTarget();
    game.Draw();
    const auto screen = Screen();
    auto at = [&](int x, int y) { return screen[y * kWidth + x] | 0xFF000000u; };

    // The field through the view: screen (x, y) shows field (x + 100, y + 50).
    for (const auto& [x, y] : {std::pair{10, 470}, {630, 100}, {200, 400}, {639, 479}, {0, 100}}) {
        const int fx = x + 100, fy = y + 50;
        EXPECT_EQ(at(x, y), Ground(fx % 240, fy % 180)) << x << "," << y;
    }
    // The hero, facing right, second walk cell; the rich kid, facing left.
    EXPECT_EQ(at(300, 250), Figure(0, 3, 1));
    EXPECT_EQ(at(300 - 19, 250 - 19), Figure(0, 3, 1));
    EXPECT_EQ(at(150, 150), Figure(2, 2, 1));
    // The clock at the top right, the money under it, nothing at the top left.
    EXPECT_TRUE(Any(screen, 550, 0, 640, 30, White));
    EXPECT_TRUE(Any(screen, 400, 40, 640, 70, White));
    EXPECT_FALSE(Any(screen, 0, 0, 400, 40, White));
    EXPECT_FALSE(Any(screen, 0, 0, 640, 480, Yellow));

    // The warning, big and yellow at the top left.
    game.warnOn = true;
    kit::ClearTarget();
    game.Draw();
    const auto warned = Screen();
    EXPECT_TRUE(Any(warned, 0, 0, 320, 60, Yellow));
    EXPECT_FALSE(Any(warned, 0, 60, 640, 480, Yellow));
    game.Finalize();
}

}  // namespace
