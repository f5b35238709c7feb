// Watching a replay in the SDL kit, offscreen (events pushed as the window
// would get them): the script's keys reach the game untouched, F runs four
// passes per picture shown and drops the sounds of the passes not shown, Q
// quits at any time, and the end of the script holds the last picture until
// Z hands the game to the player.
#include <SDL_mixer.h>

#include <set>
#include <vector>

#include "kit/overlay_texts.h"
#include "kit/sdl_comforts/window_overlay.h"
#include "program/overlay_catalogue.h"
#include "tests/kit/frame_loop_fixture.h"

namespace kittest {
namespace {

constexpr int kZ = 44;  // the game's code of Z

// A script of `passes` passes with Z held on the passes in `zOn` (1, 2, ...).
class Script : public kit::KeySource {
  public:
    void Read(char* keys) override {
        std::fill(keys, keys + 256, 0);
        ++read_;
        if (read_ <= passes && zOn.count(read_) != 0) {
            keys[kZ] = 1;
        }
    }
    bool Finished() const override { return read_ >= passes; }

    int passes = 0;
    std::set<int> zOn;

  private:
    int read_ = 0;
};

class Listener : public kit::ReplayListener {
  public:
    void PlayerTookOver() override { ++told; }
    int told = 0;
};

class ReplayTest : public FrameLoopTest {
  protected:
    void StartReplay(int passes) {
        script_ = Script{};
        script_.passes = passes;
        watcher_.onTick = nullptr;
        kit::SdlOptions options;
        options.keys = &script_;
        kit::ComfortOptions comfort;
        comfort.replay = true;
        comfort.replayListener = &listener_;
        comfort.pauseWatcher = &watcher_;
        StartKit(options, &comfort);
        ASSERT_NE(Viewer(), nullptr);
    }

    int LoadTone(int voices) {
        const std::string path = folder_.File("tone.wav");
        WriteWav(path, 3.0);
        return kit::LoadSound(path.c_str(), voices, -1);
    }

    Script script_;
    Listener listener_;
};

TEST_F(ReplayTest, FastForwardRunsEveryPassButPlaysTheSoundsOfOneInFour) {
    StartReplay(100);
    const int effect = LoadTone(1);
    const int music = LoadTone(1);
    ASSERT_GT(effect, 0);
    // Whether the effect asked for during each of `passes` passes was heard.
    const auto heard = [&](int passes) {
        std::vector<bool> played;
        for (int i = 0; i < passes; ++i) {
            EXPECT_TRUE(Pass());
            Mix_HaltChannel(-1);
            kit::PlaySound(effect, kit::kPlayOnce, 1);
            played.push_back(Mix_Playing(-1) > 0);
            kit::PlaySound(music, kit::kPlayLoop, 1);  // music is never dropped
            EXPECT_EQ(Mix_Playing(-1), played.back() ? 2 : 1);
        }
        return played;
    };
    EXPECT_EQ(heard(3), (std::vector<bool>{true, true, true}));
    PushKey(SDLK_f, SDL_SCANCODE_F);
    // F is read in the first pass's events, after its picture was chosen to
    // be shown; the next three are not.
    EXPECT_EQ(heard(8), (std::vector<bool>{true, false, false, false, true, false, false, false}));
    EXPECT_TRUE(Viewer()->FastForward());
    PushKey(SDLK_f, SDL_SCANCODE_F);
    EXPECT_EQ(heard(3), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(updates_, 14);
}

TEST_F(ReplayTest, TheScriptsKeysReachTheGameUntouchedByAPause) {
    StartReplay(100);
    script_.zOn = {3, 4};
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    // Paused before the third pass reads its keys, where the script presses
    // Z: a player's key pressed so would wait to be let go, the script's not.
    watcher_.onTick = [](int) { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); };
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 1);
    EXPECT_EQ(keyHold_[kZ], 1);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 2);
}

TEST_F(ReplayTest, TheEndHoldsTheLastPictureUntilZHandsTheGameOver) {
    StartReplay(3);
    const int music = LoadTone(1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Pass());
    }
    kit::PlaySound(music, kit::kPlayLoop, 1);
    const int channel = sdl_->Sounds().LastChannel(music);
    kit::ClearTarget();
    kit::DrawText(10, 10, "ドロモカ", kit::MakeColor(255, 255, 255), 0);
    const std::vector<std::uint32_t> last = Screen();
    watcher_.onTick = [&](int tick) {
        EXPECT_EQ(Screen(), last);  // the notice is the window's, not the picture's
        EXPECT_EQ(Mix_Paused(channel), 1);
        EXPECT_EQ(listener_.told, 0);
        if (tick == 1) {
            PushKey(SDLK_f, SDL_SCANCODE_F);  // nothing left to run faster
        }
        if (tick == 2) {
            PushKey(SDLK_z, SDL_SCANCODE_Z);
        }
    };
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 3);
    EXPECT_EQ(listener_.told, 1);
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(Mix_Playing(channel), 0);  // every sound stopped for the title's own
    EXPECT_EQ(updates_, 4);

    // The player's game: the replay's keys are gone, Q quits only from the
    // pause screen again, and a new sound plays on the stopped channels.
    PushKey(SDLK_q, SDL_SCANCODE_Q);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 3);
    kit::PlaySound(music, kit::kPlayLoop, 1);
    EXPECT_EQ(Mix_Playing(sdl_->Sounds().LastChannel(music)), 1);
    EXPECT_EQ(Mix_Paused(sdl_->Sounds().LastChannel(music)), 0);
}

TEST_F(ReplayTest, QQuitsAtAnyTimeAndZBeforeTheEndIsNothing) {
    struct Case {
        const char* when;
        int passes;        // of the script
        int passesBefore;  // run before Q
    };
    const Case cases[] = {
        {"while it plays", 100, 2},
        {"at the end", 2, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.when);
        StartReplay(each.passes);
        PushKey(SDLK_z, SDL_SCANCODE_Z);
        for (int i = 0; i < each.passesBefore; ++i) {
            ASSERT_TRUE(Pass());
        }
        watcher_.onTick = [](int) { PushKey(SDLK_q, SDL_SCANCODE_Q); };
        PushKey(SDLK_q, SDL_SCANCODE_Q);
        EXPECT_FALSE(Pass());
        EXPECT_FALSE(Pass());  // and stays closed
        EXPECT_EQ(listener_.told, 0);
        Stop();
    }
}

using ReplayOverlayTest = KitTest;

// How many pixels of `picture` differ from `background` inside and outside `area`.
std::pair<int, int> Changed(const kit::PixelBuffer& picture, const kit::Rect& area,
                            std::uint32_t background) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool in =
                x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            (in ? inside : outside) += picture.Row(y)[x] != background;
        }
    }
    return {inside, outside};
}

TEST_F(ReplayOverlayTest, TheNoticeAndTheLabelKeepToTheirPlaces) {
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer grey(640, 480, 0xFF808080u);
    {
        kit::UseOverlayTexts(OverlayTextsFromCatalogue());
        const kit::Rect& area = kit::WindowOverlay::kEndNoticeArea;
        const kit::PixelBuffer& notice = overlay.EndOfReplay(grey, "Z");
        const auto [noticeIn, noticeOut] = Changed(notice, area, 0xFF808080u);
        EXPECT_GT(noticeIn, area.w * area.h * 99 / 100);  // shaded all over
        EXPECT_EQ(noticeOut, 0);
        const std::uint32_t shade = notice.Row(area.y)[area.x];
        EXPECT_GT(Changed(notice, area, shade).first, 1000);  // and written on
        const auto [labelIn, labelOut] =
            Changed(overlay.WithFastForward(grey), kit::Rect{0, 420, 240, 60}, 0xFF808080u);
        EXPECT_GT(labelIn, 2000);
        EXPECT_EQ(labelOut, 0);
    }
    kit::UseOverlayTexts(kit::OverlayTexts{});
    overlay.Close();
}

}  // namespace
}  // namespace kittest
