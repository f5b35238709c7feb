// The player's comforts in the SDL kit, offscreen (events pushed as the
// window would get them): the pause holds the frame loop inside
// PumpMessages with every sound paused and leaves the back buffer alone,
// keys pressed around a pause make no new press, Q quits from the pause
// screen, and the volume keys reach the mixer and the settings' listener.
#include <SDL_mixer.h>

#include <functional>
#include <vector>

#include "kit/comforts/resume_keys.h"
#include "kit/overlay_texts.h"
#include "kit/sdl/master_bus.h"
#include "kit/sdl_comforts/volume.h"
#include "kit/sdl_comforts/window_overlay.h"
#include "program/overlay_catalogue.h"
#include "tests/kit/frame_loop_fixture.h"

namespace kittest {
namespace {

void PushEscape() {
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
}

class Listener : public kit::SettingsListener {
  public:
    void SettingsChanged(const kit::PlayerSettings& settings) override { told.push_back(settings); }
    std::vector<kit::PlayerSettings> told;
};

class PauseTest : public FrameLoopTest {
  protected:
    void StartWithControls(const kit::PlayerSettings& settings = {}) {
        kit::SdlOptions options;
        options.keys = &keys_;
        kit::ComfortOptions comfort;
        comfort.settings = settings;
        comfort.settingsListener = &listener_;
        comfort.pauseWatcher = &watcher_;
        StartKit(options, &comfort);
        ASSERT_NE(Comforts(), nullptr);
    }

    HeldKeys keys_;
    Listener listener_;
};

TEST_F(PauseTest, NoUpdateRunsWhilePausedAndNoneIsLost) {
    StartWithControls();
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    watcher_.onTick = [&](int tick) {
        EXPECT_EQ(updates_, 2);
        EXPECT_TRUE(Comforts()->Paused());
        if (tick == 4) {
            PushEscape();
        }
    };
    PushEscape();
    ASSERT_TRUE(Pass());  // the pause holds inside this pass, before its update
    EXPECT_EQ(watcher_.ticks, 5);
    EXPECT_FALSE(Comforts()->Paused());
    EXPECT_EQ(updates_, 3);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(updates_, 4);
    EXPECT_EQ(watcher_.ticks, 5);
}

TEST_F(PauseTest, StartPausesAndResumesLosingTheFocusPauses) {
    StartWithControls();
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    watcher_.onTick = [&](int) { Push(start); };
    Push(start);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 1);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    watcher_.onTick = [&](int tick) {
        if (tick == 2) {
            PushEscape();
        }
    };
    Push(focus);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 4);
    EXPECT_EQ(updates_, 2);
}

TEST_F(PauseTest, EverySoundPausesWhereItIsAndGoesOn) {
    StartWithControls();
    const std::string path = folder_.File("music.wav");
    WriteWav(path, 3.0);
    const int music = kit::LoadSound(path.c_str(), 1, -1);
    const int effect = kit::LoadSound(path.c_str(), 2, -1);
    ASSERT_GT(music, 0);
    kit::PlaySound(music, kit::kPlayLoop, 1);
    kit::PlaySound(effect, kit::kPlayOnce, 1);
    const int musicChannel = sdl_->Sounds().LastChannel(music);
    const int effectChannel = sdl_->Sounds().LastChannel(effect);
    ASSERT_TRUE(Pass());
    watcher_.onTick = [&](int tick) {
        EXPECT_EQ(Mix_Paused(musicChannel), 1);
        EXPECT_EQ(Mix_Paused(effectChannel), 1);
        if (tick == 1) {
            PushEscape();
        }
    };
    PushEscape();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(watcher_.ticks, 2);
    EXPECT_EQ(Mix_Paused(musicChannel), 0);
    EXPECT_EQ(Mix_Playing(musicChannel), 1);
    EXPECT_EQ(Mix_Playing(effectChannel), 1);
}

TEST_F(PauseTest, TheBackBufferKeepsTheGamesPicture) {
    StartWithControls();
    kit::ClearTarget();
    kit::DrawText(10, 10, "ドロモカ", kit::MakeColor(255, 255, 255), 0);
    const std::vector<std::uint32_t> before = Screen();
    watcher_.onTick = [&](int tick) {
        EXPECT_EQ(Screen(), before);
        if (tick == 1) {
            PushKey(SDLK_m, SDL_SCANCODE_M);  // the indicator too stays out of it
        }
        if (tick == 2) {
            PushEscape();
        }
    };
    PushEscape();
    EXPECT_EQ(kit::PresentFrame(), 0);
    EXPECT_EQ(kit::PumpMessages(), 0);
    EXPECT_EQ(Screen(), before);
}

TEST_F(PauseTest, AZHeldThroughThePauseIsNoNewPress) {
    StartWithControls();
    keys_.held = {44};
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[44], 2);
    watcher_.onTick = [&](int) { PushEscape(); };
    PushEscape();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[44], 3);  // still the same press
}

TEST_F(PauseTest, KeysPressedDuringThePauseWaitUntilLetGo) {
    StartWithControls();
    keys_.held = {205};  // Right held through the pause
    ASSERT_TRUE(Pass());
    watcher_.onTick = [&](int) {
        keys_.held = {205, 44, 1};  // Z pressed, and Esc to resume
        PushEscape();
    };
    PushEscape();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[205], 2);
    EXPECT_EQ(keyHold_[44], 0);
    EXPECT_EQ(keyHold_[1], 0);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[44], 0);  // still held from the pause: still nothing
    keys_.held = {205};
    ASSERT_TRUE(Pass());
    keys_.held = {205, 44};
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[44], 1);  // let go and pressed again: a press
}

TEST_F(PauseTest, QInThePauseScreenClosesAndQWhilePlayingDoesNothing) {
    StartWithControls();
    PushKey(SDLK_q, SDL_SCANCODE_Q);
    ASSERT_TRUE(Pass());
    watcher_.onTick = [&](int) { PushKey(SDLK_q, SDL_SCANCODE_Q); };
    PushEscape();
    EXPECT_EQ(kit::PresentFrame(), 0);
    EXPECT_NE(kit::PumpMessages(), 0);
    EXPECT_NE(kit::PumpMessages(), 0);  // and stays closed
    EXPECT_EQ(watcher_.ticks, 1);
}

TEST_F(PauseTest, ClosingTheWindowWhilePausedCloses) {
    StartWithControls();
    watcher_.onTick = [&](int) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
    };
    PushEscape();
    EXPECT_NE(kit::PumpMessages(), 0);
}

TEST_F(PauseTest, VolumeKeysSetTheMixerAndTellTheListener) {
    kit::PlayerSettings start;
    start.volume = 50;
    StartWithControls(start);
    EXPECT_FLOAT_EQ(kit::TheMasterBus().Target(), 0.5f);
    PushKey(SDLK_m, SDL_SCANCODE_M);
    ASSERT_TRUE(Pass());
    EXPECT_FLOAT_EQ(kit::TheMasterBus().Target(), 0.0f);
    ASSERT_EQ(listener_.told.size(), 1u);
    EXPECT_TRUE(listener_.told.back().muted);
    EXPECT_EQ(listener_.told.back().volume, 50);

    // While muted a step sets the level the sound comes back at, and the
    // sound stays off.
    PushKey(SDLK_PLUS, SDL_SCANCODE_KP_PLUS);
    ASSERT_TRUE(Pass());
    ASSERT_EQ(listener_.told.size(), 2u);
    EXPECT_TRUE(listener_.told.back().muted);
    EXPECT_EQ(listener_.told.back().volume, 60);
    EXPECT_FLOAT_EQ(kit::TheMasterBus().Target(), 0.0f);
    PushKey(SDLK_m, SDL_SCANCODE_M);
    ASSERT_TRUE(Pass());
    ASSERT_EQ(listener_.told.size(), 3u);
    EXPECT_FALSE(listener_.told.back().muted);
    EXPECT_FLOAT_EQ(kit::TheMasterBus().Target(), 0.6f);

    for (int i = 0; i < 7; ++i) {
        PushKey(SDLK_MINUS, SDL_SCANCODE_MINUS);
    }
    ASSERT_TRUE(Pass());
    EXPECT_EQ(listener_.told.back().volume, 0);
    EXPECT_EQ(listener_.told.size(), 9u);  // the seventh step had nowhere to go
    EXPECT_FLOAT_EQ(kit::TheMasterBus().Target(), 0.0f);
    // Volume keys are no game keys, but the key state stays honest: nothing
    // about them is hidden from it.
    EXPECT_EQ(updates_, 4);
}

TEST_F(PauseTest, ShouldersStepTheVolumeOnlyInThePauseScreen) {
    StartWithControls();
    SDL_Event shoulder{};
    shoulder.type = SDL_CONTROLLERBUTTONDOWN;
    shoulder.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    Push(shoulder);
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(listener_.told.empty());
    watcher_.onTick = [&](int tick) {
        if (tick == 0) {
            Push(shoulder);
        } else {
            PushEscape();
        }
    };
    PushEscape();
    ASSERT_TRUE(Pass());
    ASSERT_EQ(listener_.told.size(), 1u);
    EXPECT_EQ(listener_.told.back().volume, 90);
}

TEST_F(PauseTest, WithoutPlayerControlsEscAndPadsAreNothing) {
    Start(true, &keys_);  // as the headless runner starts the kit
    EXPECT_EQ(Comforts(), nullptr);
    EXPECT_EQ(kit::PumpMessages(), 0);
    char keys[256];
    EXPECT_EQ(kit::ReadKeyboard(keys), 0);
}

TEST_F(PauseTest, APadsKeysJoinTheKeyboardsAndAPadPausesToo) {
    StartWithControls();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "backend pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    keys_.held = {205};
    ASSERT_TRUE(Pass());  // the pad plugs in
    EXPECT_EQ(Comforts()->PadCount(), 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[44], 1);
    EXPECT_EQ(keyHold_[205], 2);

    // Start pauses; the south button pressed during the pause makes no
    // press when the game goes on.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[44], 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    watcher_.onTick = [&](int tick) {
        if (tick == 0) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
        } else if (tick == 1) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        }
    };
    ASSERT_TRUE(Pass());
    EXPECT_GE(watcher_.ticks, 2);
    EXPECT_EQ(keyHold_[44], 0);
    EXPECT_EQ(keyHold_[205], 4);
    SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(pad);
}

// The pause screen's own picture: the last picture dimmed, the controls
// over it named by the layout's key and by the pad's buttons.
using OverlayTest = KitTest;

int LitPixels(const kit::PixelBuffer& picture, const kit::Rect& area, std::uint32_t background) {
    int lit = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            lit += picture.Row(y)[x] != background;
        }
    }
    return lit;
}

TEST_F(OverlayTest, DimsTheLastPictureAndNamesTheControls) {
    kit::UseOverlayTexts(OverlayTextsFromCatalogue());
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer white(640, 480, 0xFFFFFFFFu);
    overlay.BeginPause(white);
    kit::MasterVolume volume;
    kit::ControlNames names;
    names.punchKey = "Z";
    const kit::PixelBuffer withZ = overlay.PauseScreen(names, volume);
    EXPECT_EQ(withZ.Row(0)[0], 0xFF5E5E5Eu);  // three eighths of white
    EXPECT_EQ(withZ.Row(479)[639], 0xFF5E5E5Eu);
    EXPECT_GT(LitPixels(withZ, kit::Rect{200, 66, 240, 46}, 0xFF5E5E5Eu), 500);  // the heading

    // The punch key's line, the second, reads as the layout does; nothing
    // else changes.
    names.punchKey = "Y";
    const kit::PixelBuffer withY = overlay.PauseScreen(names, volume);
    const kit::Rect punchLine{0, 186, 640, 24};
    int inLine = 0;
    int elsewhere = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool differs = withZ.Row(y)[x] != withY.Row(y)[x];
            (y >= punchLine.y && y < punchLine.y + punchLine.h ? inLine : elsewhere) += differs;
        }
    }
    EXPECT_GT(inLine, 20);
    EXPECT_EQ(elsewhere, 0);

    // The pad's column shows only with a pad plugged in.
    names.pad = true;
    names.padButtons = kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_PS4);
    const kit::PixelBuffer withPad = overlay.PauseScreen(names, volume);
    int differ = 0;
    for (std::size_t i = 0; i < withPad.pixels.size(); ++i) {
        differ += withPad.pixels[i] != withY.pixels[i];
    }
    EXPECT_GT(differ, 200);
    overlay.Close();
    kit::UseOverlayTexts(kit::OverlayTexts{});
}

// The kit has no words of its own: with every overlay text empty, no
// overlay draws any ink, only its panels and the volume's bars. A word
// written into the kit's drawing would show here.
TEST_F(OverlayTest, WithoutTextsNoOverlayDrawsAWord) {
    kit::UseOverlayTexts(kit::OverlayTexts{});
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer black(640, 480, 0xFF000000u);
    overlay.BeginPause(black);
    kit::MasterVolume volume;
    kit::ControlNames names;  // no pad: a pad's buttons are named as printed on it
    const auto onlyPanels = [](const kit::PixelBuffer& picture, const char* what) {
        int inked = 0;
        for (const std::uint32_t p : picture.pixels) {
            inked += p != 0xFF000000u && p != 0xFFFFE080u && p != 0xFF505050u && p != 0xFF8A7A48u &&
                     p != 0xFFE04848u;
        }
        EXPECT_EQ(inked, 0) << what;
    };
    for (const bool replay : {false, true}) {
        for (const bool outline : {false, true}) {
            names.replay = replay;
            names.hudOutline = outline;
            onlyPanels(overlay.PauseScreen(names, volume), "the pause screen");
        }
    }
    volume.ToggleMute();
    onlyPanels(overlay.WithIndicator(black, volume), "the muted indicator");
    onlyPanels(overlay.WithFastForward(black), "the fast-forward label");
    onlyPanels(overlay.EndOfReplay(black, ""), "the end of a replay");
    onlyPanels(overlay.ScoreTable({}, 0, ""), "the table of kept runs");
    onlyPanels(overlay.WithPrompt(black, kit::OverlayTextsInUse().prompt, 255), "the prompt");
    overlay.Close();
}

// Muted never looks like 0 %: its bars show, dimmed and struck through,
// the level the sound comes back at.
TEST_F(OverlayTest, TheMutedIndicatorShowsTheLevelToComeBackAt) {
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer black(640, 480, 0xFF000000u);
    const auto count = [](const kit::PixelBuffer& picture, std::uint32_t rgb) {
        int found = 0;
        for (const std::uint32_t p : picture.pixels) {
            found += p == (0xFF000000u | rgb);
        }
        return found;
    };
    struct Case {
        int percent;
        bool muted;
        int litBars;
        int dimBars;
        bool struck;
    };
    const Case cases[] = {
        {60, false, 6, 0, false}, {0, false, 0, 0, false}, {60, true, 0, 6, true},
        {30, true, 0, 3, true},   {0, true, 0, 0, true},
    };
    constexpr int kBarPixels = 8 * 20;
    constexpr int kStruckPixels = 8 * 4;
    for (const Case& c : cases) {
        kit::MasterVolume volume;
        volume.Set(c.percent, c.muted);
        const kit::PixelBuffer& shown = overlay.WithIndicator(black, volume);
        const int struck = c.struck ? kStruckPixels : 0;
        EXPECT_EQ(count(shown, 0xFFE080), c.litBars * kBarPixels) << c.percent << " " << c.muted;
        EXPECT_EQ(count(shown, 0x8A7A48), c.dimBars * (kBarPixels - struck))
            << c.percent << " " << c.muted;
        EXPECT_EQ(count(shown, 0xE04848) > 0, c.struck) << c.percent << " " << c.muted;
    }
    overlay.Close();
}

TEST(MasterVolume, StepsByTenAndStopsAtTheEnds) {
    struct Case {
        int from;
        int direction;
        int to;
        bool moved;
    };
    const Case cases[] = {
        {100, +1, 100, false}, {100, -1, 90, true}, {0, -1, 0, false}, {0, +1, 10, true},
        {55, +1, 60, true},    {55, -1, 50, true},  {5, -1, 0, true},  {95, +1, 100, true},
    };
    for (const Case& c : cases) {
        kit::MasterVolume volume;
        volume.Set(c.from, false);
        EXPECT_EQ(volume.Step(c.direction), c.moved) << c.from << " " << c.direction;
        EXPECT_EQ(volume.Percent(), c.to) << c.from << " " << c.direction;
    }
    kit::MasterVolume volume;
    volume.Set(250, false);
    EXPECT_EQ(volume.Percent(), 100);
    volume.Set(-3, true);
    EXPECT_EQ(volume.Percent(), 0);
    volume.Set(100, true);
    EXPECT_EQ(volume.Gain(), 0.0f);
    volume.ToggleMute();
    EXPECT_EQ(volume.Gain(), 1.0f);
}

TEST(ResumeKeyFilter, HidesOnlyKeysThatWentDownWhilePaused) {
    kit::ResumeKeyFilter filter;
    char keys[256] = {};
    keys[44] = 1;  // held before the pause
    filter.Apply(keys);
    EXPECT_EQ(keys[44], 1);
    filter.Resumed();
    keys[205] = 1;  // pressed during the pause
    filter.Apply(keys);
    EXPECT_EQ(keys[44], 1);
    EXPECT_EQ(keys[205], 0);
    filter.Apply(keys);
    EXPECT_EQ(keys[205], 0);
    keys[205] = 0;
    filter.Apply(keys);
    keys[205] = 1;
    filter.Apply(keys);
    EXPECT_EQ(keys[205], 1);  // a real press after letting go
}

}  // namespace
}  // namespace kittest
