// A running round allocates nothing: every heap allocation of this test
// binary goes through the counting operator new (tests/counting_new.h).
#include <unistd.h>

#include <filesystem>

#include "common/tr.h"
#include "kit/sdl/sdl_backend.h"
#include "program/language.h"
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
        FillPools();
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

    // Every passer-by and coin slot in use.
    void FillPools() {
        for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
            if (!game->passersby[i].active) {
                Place(i, 100.0f + 30 * i, 300.0f + 10 * i, i % 2);
            }
        }
        for (int i = 0; i < S_Game::kCoinCount; ++i) {
            PlaceCoin(i, 50.0f + 2 * i, 800.0f, i % 12).anim = i;
        }
    }

    void PlayBusyRoundOnTheSdlKit();
    // The offscreen SDL kit as the program starts it, with a picture for
    // every sheet, in a folder of its own.
    void StartSdlKit();
    void StopSdlKit();

    std::filesystem::path folder_;
    std::filesystem::path home_;
    std::unique_ptr<kit::Backend> sdl_;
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

// What start-up prepares (the round's texts and its field) is all a round
// needs: from its very first frame on, nothing is allocated, also when the
// pools fill up halfway through.
TEST_F(AllocationTest, ARoundPreparedAtStartUpAllocatesNothingFromItsFirstFrame) {
    StartSdlKit();
    S_Game::PrepareTexts();
    S_Game::PrepareField();
    game = std::make_unique<S_Game>(&changes);
    game->Initialize();
    allocations = 0;
    counting = true;
    for (int f = 0; f < 120; ++f) {
        if (f == 60) {
            FillPools();
        }
        keyHold[key::Right] = f < 60 ? f + 1 : 0;
        keyHold[key::Z] = f % 20 < 5 ? f % 20 + 1 : 0;
        kit::ClearTarget();
        game->Update();
        game->Draw();
        kit::PresentFrame();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    game->Finalize();
    game.reset();
    StopSdlKit();
}

void AllocationTest::StartSdlKit() {
    folder_ =
        std::filesystem::temp_directory_path() / ("doromoka-alloc-" + std::to_string(getpid()));
    ASSERT_TRUE(testpictures::WriteAll(folder_));
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);

    sdl_ = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true});
    kit::UseBackend(sdl_.get());
    ASSERT_EQ(kit::Init(), 0) << kit::LastError();
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetFontType(2);
    kit::SetFontFace(Tr("HGP行書体"), -1);
    kit::SetFontSize(20);
    LoadAssets();
}

void AllocationTest::StopSdlKit() {
    kit::End();
    kit::UseBackend(&rec);
    sdl_.reset();
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void AllocationTest::PlayBusyRoundOnTheSdlKit() {
    StartSdlKit();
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
    StopSdlKit();
}

}  // namespace
