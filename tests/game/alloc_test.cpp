// A running round allocates nothing: every heap allocation of this test
// binary goes through the counting operator new (tests/counting_new.h).
#include <unistd.h>

#include <filesystem>

#include "app/language.h"
#include "app/tr.h"
#include "kit/sdl/sdl_backend.h"
#include "tests/counting_new.h"
#include "tests/game/game_fixture.h"
#include "tests/game/test_pictures.h"

namespace {

using countingnew::allocations;
using countingnew::counting;

class AllocationTest : public GameTest {
  protected:
    // Fills both pools and runs `frames` busy frames of Update and Draw,
    // counting allocations after the first `warmUp` of them; returns how
    // many counted frames showed the warning.
    int PlayBusyFrames(int frames, int warmUp = 0) {
        game->frame = 3650;  // the last 30 seconds: rich kids every 6 frames, the warning
        game->Update();
        game->Draw();
        for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
            if (!game->passersby[i].active) {
                Place(i, 100.0f + 30 * i, 300.0f + 10 * i, i % 2);
            }
        }
        for (int i = 0; i < S_Game::kCoinCount; ++i) {
            PlaceCoin(i, 50.0f + 2 * i, 800.0f, i % 12).anim = i;
        }
        int warnFrames = 0;
        for (int f = 0; f < warmUp + frames; ++f) {
            counting = f >= warmUp;
            keyHold[key::Right] = (f / 40) % 2 == 0 ? f + 1 : 0;
            keyHold[key::Left] = (f / 40) % 2 == 1 ? f + 1 : 0;
            keyHold[key::Down] = (f / 25) % 2 == 0 ? f + 1 : 0;
            keyHold[key::Z] = f % 50 < 40 ? f % 50 + 1 : 0;
            kit::ClearTarget();
            game->Update();
            game->Draw();
            kit::PresentFrame();
            warnFrames += counting && game->warnOn ? 1 : 0;
        }
        counting = false;
        return warnFrames;
    }

    void PlayBusyRoundOnTheSdlKit();
};

// Full pools, the warning running, keys pressed: a few hundred frames of
// Update and Draw after the first one.
TEST_F(AllocationTest, ABusyRoundAllocatesNothingOnTheRecordingKit) {
    rec.SetLogging(false);
    allocations = 0;
    EXPECT_GT(PlayBusyFrames(400), 0);
    EXPECT_EQ(allocations.load(), 0);
}

// The same on the offscreen SDL kit, with a picture for every sheet and the
// HUD's texts really drawn.
TEST_F(AllocationTest, ABusyRoundAllocatesNothingOnTheSdlKit) {
    PlayBusyRoundOnTheSdlKit();
}

// Texts looked up in the English catalogue and drawn in its face.
TEST_F(AllocationTest, ABusyRoundInEnglishAllocatesNothingOnTheSdlKit) {
    ASSERT_EQ(SelectLanguage({"en"}, {DOROMOKA_TEST_LOCALE_DIR}), "en");
    PlayBusyRoundOnTheSdlKit();
    SelectLanguage({}, {});
}

void AllocationTest::PlayBusyRoundOnTheSdlKit() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("doromoka-alloc-" + std::to_string(getpid()));
    ASSERT_TRUE(testpictures::WriteAll(folder));
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    auto sdl = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true});
    kit::UseBackend(sdl.get());
    ASSERT_EQ(kit::Init(), 0) << kit::LastError();
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetFontType(2);
    kit::SetFontFace(Tr("HGP行書体"), -1);
    kit::SetFontSize(20);
    LoadAssets();
    game = std::make_unique<S_Game>(&changes);
    game->Initialize();

    // The kit renders each character the first time it is drawn at a size
    // and keeps it: show every character of the HUD once before counting.
    moneyTaken = 1234567890;
    game->warnOn = true;
    game->frame = game->roundLength;  // the end banner too
    game->Draw();
    game->warnOn = false;
    moneyTaken = 0;

    // The kit's first use of a picture at a scale may set things up too.
    allocations = 0;
    EXPECT_GT(PlayBusyFrames(300, 60), 0);
    EXPECT_EQ(allocations.load(), 0);

    game->Finalize();
    game.reset();
    kit::End();
    kit::UseBackend(&rec);
    std::filesystem::current_path(home);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
