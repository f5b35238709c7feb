// The comforts every window shares (kit/comforts), without any window: the
// player's commands carried out on a backend's sound and told to the
// settings' listener, and the overlay drawing with the faces it is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/comforts/player_controls.h"
#include "kit/comforts/screen_overlay.h"
#include "kit/overlay_texts.h"

namespace kittest {
namespace {

// A backend's sound as the comforts see it: what they asked of it.
class FakeSound : public kit::SoundControls {
  public:
    bool Playing() const override { return true; }
    void SetMasterGain(float gain) override { gains.push_back(gain); }
    void PauseAll() override { ++pauses; }
    void ResumeAll() override { ++resumes; }

    std::vector<float> gains;
    int pauses = 0;
    int resumes = 0;
};

class KeptSettings : public kit::SettingsListener {
  public:
    void SettingsChanged(const kit::PlayerSettings& settings) override { told.push_back(settings); }
    std::vector<kit::PlayerSettings> told;
};

TEST(PlayerControls, VolumeAndMuteGoToTheSoundAndTheSettings) {
    kit::PlayerSettings start;
    start.volume = 55;  // between two steps, as a settings file may say
    KeptSettings listener;
    FakeSound sound;
    kit::PlayerControls controls(start, &listener);
    controls.Start(&sound);
    ASSERT_EQ(sound.gains.size(), 1u);
    EXPECT_FLOAT_EQ(sound.gains.back(), 0.55f);

    using C = kit::PlayerCommand;
    struct Step {
        C command;
        int volume;
        bool muted;
        float gain;
    };
    const Step steps[] = {
        {C::kVolumeDown, 50, false, 0.5f},
        {C::kToggleMute, 50, true, 0.0f},
        {C::kVolumeUp, 60, true, 0.0f},  // muted: the level to come back at
        {C::kToggleMute, 60, false, 0.6f},
    };
    for (const Step& step : steps) {
        controls.Run(step.command);
        ASSERT_FALSE(listener.told.empty());
        EXPECT_EQ(listener.told.back().volume, step.volume);
        EXPECT_EQ(listener.told.back().muted, step.muted);
        EXPECT_FLOAT_EQ(sound.gains.back(), step.gain);
    }
    EXPECT_EQ(listener.told.size(), 4u);
    controls.Run(C::kToggleHudOutline);
    EXPECT_EQ(listener.told.back().hudOutline, !start.hudOutline);
    controls.DisplayChanged(true, false);
    EXPECT_TRUE(listener.told.back().fullscreen);
    EXPECT_EQ(listener.told.back().volume, 60) << "each change tells every setting as it is";
    controls.Stop();
}

// Without sound (none, or a backend whose device is closed) the volume is
// still the player's setting.
TEST(PlayerControls, WithoutSoundTheVolumeIsStillKept) {
    KeptSettings listener;
    kit::PlayerControls controls(kit::PlayerSettings{}, &listener);
    controls.Start(nullptr);
    controls.Run(kit::PlayerCommand::kVolumeDown);
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told.back().volume, 90);
    controls.Stop();
}

// The focus going pauses; the pause holds every sound until Esc (or a
// pad's Start) resumes, Q quits from it, and a press made during it stays
// away from the game until let go.
TEST(PlayerControls, APauseHoldsTheSoundUntilResumedOrQuit) {
    FakeSound sound;
    kit::PlayerControls controls(kit::PlayerSettings{}, nullptr);
    controls.Start(&sound);
    const kit::PixelBuffer screen(4, 4, kit::kOpaqueBlack);
    const auto show = [](const kit::PixelBuffer&) {};

    EXPECT_FALSE(controls.HoldWhilePaused([&]() -> const kit::PixelBuffer& { return screen; }, show,
                                          [] { return true; }, nullptr));
    controls.Run(kit::CommandOf(kit::PlayerInput::kFocusLost, controls.Paused()));
    int looks = 0;
    char keys[256] = {};
    EXPECT_TRUE(controls.HoldWhilePaused(
        [&]() -> const kit::PixelBuffer& { return screen; }, show,
        [&] {
            EXPECT_TRUE(controls.Paused());
            EXPECT_EQ(sound.pauses, 1);
            if (++looks == 2) {
                keys[0x10] = 1;  // Q's place, pressed and held to resume
                controls.Run(kit::CommandOf(kit::PlayerInput::kPadStart, controls.Paused()));
            }
            return true;
        },
        nullptr));
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(sound.resumes, 1);
    EXPECT_FALSE(controls.Paused());
    controls.MergeKeys(keys);
    EXPECT_EQ(keys[0x10], 0) << "a key pressed during the pause waits until let go";

    EXPECT_EQ(kit::CommandOf(kit::PlayerInput::kQ, false), kit::PlayerCommand::kNone);
    controls.Run(kit::CommandOf(kit::PlayerInput::kEscape, false));
    EXPECT_TRUE(controls.HoldWhilePaused([&]() -> const kit::PixelBuffer& { return screen; }, show,
                                         [&] {
                                             controls.Run(kit::CommandOf(kit::PlayerInput::kQ,
                                                                         controls.Paused()));
                                             return true;
                                         },
                                         nullptr));
    EXPECT_TRUE(controls.QuitWanted());
    EXPECT_EQ(sound.resumes, 2);
    controls.Stop();
}

// Faces that draw every character as a full square, under the names they
// are asked for: `installed` is the face they have, any other is drawn in it.
class SquareFaces : public kit::OverlayFaces {
  public:
    explicit SquareFaces(std::string installed) : installed_(std::move(installed)) {}
    void SetFace(const std::string& face) override { asked.push_back(face); }
    bool HasFonts() override { return true; }
    std::vector<std::string> PrimaryFamilies() override { return {installed_}; }
    void Close() override {}
    bool Provides(int, char32_t) override { return true; }
    bool Render(int size, char32_t, kit::GlyphImage& glyph) override {
        glyph.pixels = kit::PixelBuffer(size / 2, size / 2, 0xFFFFFFFFu);
        glyph.offsetX = 0;
        glyph.offsetY = size / 4;
        glyph.advance = size / 2 + 2;
        return true;
    }

    std::vector<std::string> asked;

  private:
    std::string installed_;
};

TEST(ScreenOverlay, DrawsWithTheFacesItIsHandedAndSaysWhenOneIsMissing) {
    kit::OverlayTexts texts;
    texts.face = "Screen Face";
    texts.brushFace = "Brush Face";
    texts.paused = "PAUSE";
    kit::UseOverlayTexts(texts);
    for (const char* installed : {"Screen Face", "Brush Face"}) {
        SquareFaces faces(installed);
        kit::ScreenOverlay overlay(faces);
        overlay.Open(640, 480);
        overlay.BeginPause(kit::PixelBuffer(640, 480, kit::kOpaqueBlack));
        const kit::PixelBuffer& screen =
            overlay.PauseScreen(kit::ControlNames{}, kit::MasterVolume{});
        // The heading's five squares, white and centred below the HUD.
        int white = 0;
        int left = 640;
        int right = 0;
        for (int y = 68; y < 110; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (screen.Row(y)[x] == 0xFFFFFFFFu) {
                    ++white;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_EQ(white, 5 * 20 * 20) << installed;
        EXPECT_LE(std::abs((left + right + 1) - 640), 1) << installed;
        const std::vector<std::string> expected =
            installed == std::string("Screen Face")
                ? std::vector<std::string>{"Screen Face"}
                : std::vector<std::string>{"Screen Face", "Brush Face"};
        EXPECT_EQ(faces.asked, expected) << installed;
        overlay.Close();
    }
    kit::UseOverlayTexts(kit::OverlayTexts{});
}

}  // namespace
}  // namespace kittest
