// The scenes with text, drawn in English by the offscreen SDL kit with the
// game's own pictures: the texts show in their colours where the Japanese
// ones do, and nothing reaches the right edge of the screen. The pictures
// are written to a temporary folder, removed afterwards, or kept in
// $DOROMOKA_SCREENS_DIR when it names one (how docs/screens/en-*.png are made).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/assets.h"
#include "common/key_hold.h"
#include "common/tr.h"
#include "game/money_taken.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/overlay_texts.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/sdl_comforts/volume.h"
#include "kit/sdl_comforts/window_overlay.h"
#include "program/language.h"
#include "program/overlay_catalogue.h"
#include "scene/scene_changer.h"
#include "story/ending_scene.h"
#include "story/s_opening.h"
#include "story/s_result.h"
#include "story/s_result2.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480;

class NoChanges : public ISceneChanger {
    void ChangeScene(SceneId) override {}
};

class EnglishScreens : public ::testing::Test {
  protected:
    void SetUp() override { SetUpIn("en"); }
    void SetUpIn(const std::string& language) {
        ASSERT_EQ(SelectLanguage({language}, {DOROMOKA_TEST_LOCALE_DIR}), language);
        const char* keep = std::getenv("DOROMOKA_SCREENS_DIR");
        if (keep != nullptr && *keep != '\0') {
            folder = keep;
        } else {
            folder = fs::temp_directory_path() / ("doromoka-screens-" + std::to_string(getpid()));
            removeFolder = true;
        }
        fs::create_directories(folder);
        std::fill(std::begin(keyHold), std::end(keyHold), 0);
        backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true});
        kit::UseBackend(backend.get());
        ASSERT_EQ(kit::Init(), 0) << kit::LastError();
        kit::SetDrawTarget(kit::kBackBuffer);
        kit::SetFontType(2);
        kit::SetFontFace(Tr("HGP行書体"), -1);
        kit::SetFontSize(20);
        LoadAssets();  // the game's pictures, from the source tree's File/
    }
    void TearDown() override {
        kit::SetTextOutlines(false);
        kit::End();
        kit::UseBackend(nullptr);
        SelectLanguage({}, {});
        if (removeFolder) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }

    // Draws `scene` on a cleared screen, saves it as NAME.png and returns it.
    template <typename Scene>
    std::vector<std::uint32_t> Shoot(Scene& scene, const std::string& name) {
        kit::ClearTarget();
        scene.Draw();
        std::vector<std::uint32_t> screen(kWidth * kHeight);
        EXPECT_EQ(kit::ReadBackBuffer(screen.data()), 0);
        EXPECT_EQ(kit::SaveBackBufferPng((folder / (name + ".png")).c_str()), 0);
        return screen;
    }
    template <typename Scene>
    static void Updates(Scene& scene, int count) {
        for (int i = 0; i < count; ++i) {
            scene.Update();
        }
    }

    // Pixels of the rectangle of about the colour `rgb` (a text's solid
    // parts and most of its smoothed edges), or lit at all when rgb is 0;
    // only of exactly that colour when `exact` (over the field's pictures).
    static int Count(const std::vector<std::uint32_t>& screen, int x0, int y0, int x1, int y1,
                     std::uint32_t rgb, bool exact = false) {
        auto near = [rgb, exact](std::uint32_t p) {
            if (exact) {
                return p == rgb;
            }
            for (const int shift : {16, 8, 0}) {
                const int got = static_cast<int>(p >> shift & 0xFF);
                const int want = static_cast<int>(rgb >> shift & 0xFF);
                if (got < want - 100 || got > want + 100) {
                    return false;
                }
            }
            return true;
        };
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
                const std::uint32_t p = screen[y * kWidth + x] & 0xFFFFFF;
                n += rgb == 0 ? p != 0 : near(p);
            }
        }
        return n;
    }

    fs::path folder;
    bool removeFolder = false;
    std::unique_ptr<kit::Backend> backend;
    NoChanges changes;
};

constexpr std::uint32_t kLightBlue = 0x7D7DFF, kWhite = 0xFFFFFF, kYellow = 0xFFF137,
                        kRed = 0xFF0000;

TEST_F(EnglishScreens, TheOpeningCrawl) {
    S_Opening opening(&changes);
    opening.Initialize();
    Updates(opening, 600);  // scrollY -120: the first six lines on the screen
    const auto screen = Shoot(opening, "en-opening");
    for (int line = 0; line < 6; ++line) {
        const int y = 120 + 60 * line;
        EXPECT_GT(Count(screen, 0, y, 40, y + 40, kLightBlue), 10) << "line " << line + 1;
    }
    EXPECT_EQ(Count(screen, 639, 0, 640, 480, 0), 0) << "a line reaches the right edge";
    Updates(opening, 500);  // the hint at the bottom
    const auto hint = Shoot(opening, "en-opening-hint");
    EXPECT_GT(Count(hint, 0, 450 + 120 - 150, 40, 450 + 120 - 110, kLightBlue), 10);
}

TEST_F(EnglishScreens, TheWarningAndTheEndOfTheRound) {
    auto game = std::make_unique<S_Game>(&changes);
    game->Initialize();
    moneyTaken = 123400;
    game->frame = game->roundLength;
    game->warnOn = true;
    const auto screen = Shoot(*game, "en-round-end");
    EXPECT_GT(Count(screen, 0, 0, 640, 60, kYellow, true), 30);
    EXPECT_GT(Count(screen, 100, 200, 640, 480, kRed, true), 500);
    EXPECT_EQ(Count(screen, 0, 0, 100, 480, kRed, true), 0);
    EXPECT_EQ(Count(screen, 630, 0, 640, 480, kRed, true), 0)
        << "the banner reaches the right edge";
    EXPECT_GT(Count(screen, 400, 40, 640, 70, kWhite, true), 10);  // the money taken
    game->Finalize();
}

TEST_F(EnglishScreens, TheGoodEnding) {
    moneyTaken = 262800;
    S_Result good(&changes);
    good.Initialize();
    Updates(good, 900);  // scrollY 450: the story
    const auto story = Shoot(good, "en-good-ending");
    EXPECT_GT(Count(story, 160, 70, 640, 420, kWhite), 400);
    EXPECT_EQ(Count(story, 0, 0, 160, 480, kWhite), 0);
    Updates(good, 900);  // scrollY 900: the picture, the take, the praise and the heading
    const auto take = Shoot(good, "en-good-ending-take");
    EXPECT_GT(Count(take, 320, 340, 640, 365, kWhite), 20);  // "Your take: ..."
    EXPECT_GT(Count(take, 440, 380, 640, 405, kWhite), 20);  // "Masterful!"
    EXPECT_GT(Count(take, 250, 430, 400, 455, kWhite), 20);  // "Credits"
    Updates(good, 1000);                                     // scrollY 1400: the credits
    const auto credits = Shoot(good, "en-credits");
    EXPECT_GT(Count(credits, 160, 0, 640, 480, kWhite), 600);
    for (const auto& screen : {story, take, credits}) {
        EXPECT_EQ(Count(screen, 639, 0, 640, 480, 0), 0) << "a line reaches the right edge";
    }
}

TEST_F(EnglishScreens, TheBadEnding) {
    moneyTaken = 9000;
    S_Result2 bad(&changes);
    bad.Initialize();
    Updates(bad, 800);  // scrollY 440: the story
    const auto story = Shoot(bad, "en-bad-ending");
    EXPECT_GT(Count(story, 160, 80, 640, 360, kWhite), 400);
    EXPECT_EQ(Count(story, 639, 0, 640, 480, 0), 0) << "a line reaches the right edge";
}

// The endings' take with the HUD's outline setting on: a dark rim around the
// white ink, over the coins of the ending's picture, in both languages; the
// rest of the picture as without it (the good ending's praise under the take,
// outlined too, lies on black).
struct TakeCase {
    const char* language;
    bool good;
};

class TakeOutline : public EnglishScreens, public ::testing::WithParamInterface<TakeCase> {
  protected:
    void SetUp() override { SetUpIn(GetParam().language); }
};

TEST_P(TakeOutline, TheTakeHasADarkRimAndNothingElseChanges) {
    const TakeCase& c = GetParam();
    moneyTaken = c.good ? 290300 : 1100;
    std::unique_ptr<EndingScene> ending;
    if (c.good) {
        ending = std::make_unique<S_Result>(&changes);
    } else {
        ending = std::make_unique<S_Result2>(&changes);
    }
    ending->Initialize();
    // Until the take stands at y = 340, over the foot of the ending's picture.
    const int updates = c.good ? 1800 : 1637;
    Updates(*ending, updates);
    const std::string name = std::string(c.language) + (c.good ? "-good" : "-bad") + "-take";
    kit::SetTextOutlines(false);
    const auto plain = Shoot(*ending, name + "-plain");
    kit::SetTextOutlines(true);
    const auto outlined = Shoot(*ending, name + "-outlined");
    kit::SetTextOutlines(false);
    // The take's line, and the praise's under it.
    const int lines[][4] = {{320, 335, 640, 368}, {440, 375, 640, 408}};
    const auto dark = [](const std::vector<std::uint32_t>& screen, const int* area) {
        int n = 0;
        for (int y = area[1]; y < area[3]; ++y) {
            for (int x = area[0]; x < area[2]; ++x) {
                const std::uint32_t p = screen[y * kWidth + x];
                n += (p >> 16 & 0xFF) < 0x20 && (p >> 8 & 0xFF) < 0x20 && (p & 0xFF) < 0x20;
            }
        }
        return n;
    };
    EXPECT_GT(dark(outlined, lines[0]), dark(plain, lines[0]) + 150) << "no dark rim on the take";
    int elsewhere = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inLine = std::any_of(std::begin(lines), std::end(lines), [&](const int* a) {
                return x >= a[0] - 4 && x < a[2] && y >= a[1] - 4 && y < a[3] + 4;
            });
            elsewhere += !inLine && plain[y * kWidth + x] != outlined[y * kWidth + x];
        }
    }
    EXPECT_EQ(elsewhere, 0) << "the outline changes the picture away from the take";
    // Without the outline, the picture is the game's own: the take in white only.
    EXPECT_GT(Count(plain, 320, 335, 640, 368, kWhite), 20);
}

INSTANTIATE_TEST_SUITE_P(Endings, TakeOutline,
                         ::testing::Values(TakeCase{"ja", true}, TakeCase{"ja", false},
                                           TakeCase{"en", true}, TakeCase{"en", false}),
                         [](const auto& param) {
                             return std::string(param.param.language) +
                                    (param.param.good ? "Good" : "Bad");
                         });

// The pause screen's heading keeps clear of the round's HUD: its ink (drawn
// over black) and the HUD's (the clock, the money, the rich-kid warning,
// outlined as the window draws them at first) never meet, with a gap of two
// pixels, in both languages.
class PauseOverHud : public EnglishScreens, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override { SetUpIn(GetParam()); }
};

TEST_P(PauseOverHud, TheHeadingsInkKeepsClearOfTheHuds) {
    kit::UseOverlayTexts(OverlayTextsFromCatalogue());
    auto game = std::make_unique<S_Game>(&changes);
    game->Initialize();
    moneyTaken = 297600;
    game->frame = 5000;
    game->warnOn = true;
    kit::SetTextOutlines(true);
    kit::ClearTarget();
    kit::SetFontSize(S_Game::kHudFontSize);
    game->DrawHud();
    std::vector<std::uint32_t> hud(kWidth * kHeight);
    ASSERT_EQ(kit::ReadBackBuffer(hud.data()), 0);
    game->Finalize();

    kit::WindowOverlay overlay;
    overlay.Open(kWidth, kHeight);
    overlay.BeginPause(kit::PixelBuffer(kWidth, kHeight, kit::kOpaqueBlack));
    kit::ControlNames names;
    names.punchKey = "Z";
    const kit::MasterVolume volume;
    const kit::PixelBuffer& pause = overlay.PauseScreen(names, volume);
    // The heading: the ink above the best take's line and the controls.
    int headingInk = 0;
    int meeting = 0;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((pause.Row(y)[x] & 0xFFFFFF) == 0) {
                continue;
            }
            ++headingInk;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int hx = x + dx, hy = y + dy;
                    if (hx >= 0 && hx < kWidth && hy >= 0 && hy < kHeight &&
                        (hud[hy * kWidth + hx] & 0xFFFFFF) != 0) {
                        ++meeting;
                        dx = dy = 3;
                    }
                }
            }
        }
    }
    overlay.Close();
    kit::UseOverlayTexts(kit::OverlayTexts{});
    EXPECT_GT(headingInk, 300) << "no heading";
    EXPECT_EQ(meeting, 0) << "the heading's ink meets the HUD's at " << meeting << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Languages, PauseOverHud, ::testing::Values("ja", "en"));

}  // namespace
