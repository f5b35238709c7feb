// Every text the game draws, in every language, fits the 640-pixel screen
// where it is drawn, at its size, and its ink stays inside the picture. The
// scenes draw on the recording kit, which notes each text with its place
// and size; each is then measured and drawn with the real fonts, as the
// SDL kit would draw it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
#include "kit/recording_backend.h"
#include "kit/sdl/text_renderer.h"
#include "program/language.h"
#include "scene/scene_changer.h"
#include "story/s_opening.h"
#include "story/s_result.h"
#include "story/s_result2.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// More than a round can take: seven digits.
constexpr int kMostMoney = 9999900;

struct DrawnText {
    int x = 0;
    int y = 0;
    int size = 0;
    std::string text;
};

class NoChanges : public ISceneChanger {
    void ChangeScene(SceneId) override {}
};

// The texts of the recording kit's log, each with the size in force.
std::vector<DrawnText> TextsOf(const std::vector<std::string>& log) {
    std::vector<DrawnText> texts;
    int size = 0;
    for (const std::string& line : log) {
        if (line.rfind("SetFontSize(", 0) == 0) {
            size = std::stoi(line.substr(12));
        } else if (line.rfind("DrawText(", 0) == 0) {
            // DrawText(x,y,text,colour,edge): the text may hold commas itself.
            const std::string args = line.substr(9, line.size() - 10);
            const auto afterX = args.find(',');
            const auto afterY = args.find(',', afterX + 1);
            const auto beforeEdge = args.rfind(',');
            const auto beforeColour = args.rfind(',', beforeEdge - 1);
            texts.push_back({std::stoi(args.substr(0, afterX)),
                             std::stoi(args.substr(afterX + 1, afterY - afterX - 1)), size,
                             args.substr(afterY + 1, beforeColour - afterY - 1)});
        }
    }
    return texts;
}

// Every text of the opening, a round's HUD with the warning and the end
// banner, and both endings with the praise for big takings.
std::vector<DrawnText> EveryTextDrawn() {
    kit::RecordingBackend kit;
    kit::UseBackend(&kit);
    NoChanges changes;
    std::fill(std::begin(keyHold), std::end(keyHold), 0);
    LoadAssets();

    S_Opening opening(&changes);
    opening.Initialize();
    opening.Draw();

    auto game = std::make_unique<S_Game>(&changes);
    game->Initialize();
    moneyTaken = kMostMoney;
    game->warnOn = true;
    game->frame = game->roundLength;
    game->Draw();
    game->Finalize();

    S_Result good(&changes);
    good.Initialize();
    good.Draw();
    S_Result2 bad(&changes);
    bad.Initialize();
    bad.Draw();

    kit::UseBackend(nullptr);
    return TextsOf(kit.Log());
}

class TextsFit : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_EQ(SelectLanguage({GetParam()}, {DOROMOKA_TEST_LOCALE_DIR}), GetParam());
    }
    void TearDown() override {
        SelectLanguage({}, {});
        TTF_Quit();
    }

    // Checks every text drawn in the face `face`.
    void ExpectAllFit(const std::string& face) {
        const std::vector<DrawnText> texts = EveryTextDrawn();
        ASSERT_GE(texts.size(), 35u);
        kit::TextRenderer renderer;
        renderer.SetFace(face);
        for (const DrawnText& drawn : texts) {
            renderer.SetSize(drawn.size);
            const kit::TextRenderer::Extent extent = renderer.Measure(drawn.text.c_str());
            const int right = drawn.x + std::max(extent.advance, extent.inkRight);
            EXPECT_LE(right, kScreenWidth)
                << '"' << drawn.text << "\" at x " << drawn.x << ", " << drawn.size << " px";
            EXPECT_GT(extent.inkRight, 0) << '"' << drawn.text << "\" shows no ink";
            for (const char* p = drawn.text.c_str(); *p != '\0';) {
                const char32_t cp = kit::NextUtf8CodePoint(p);
                EXPECT_TRUE(renderer.Provides(cp))
                    << '"' << drawn.text << "\": no glyph for U+" << std::hex << +cp;
            }
        }
    }
};

TEST_P(TextsFit, InTheLanguagesOwnFace) {
    ExpectAllFit(Tr("HGP行書体"));
}

// Each text drawn at its place on a picture with a wide margin around the
// screen: no ink may fall into the margin where the layout puts the text
// inside the screen (the crawls' lines below the bottom edge, still to
// rise into view, count only for the left and right edges).
TEST_P(TextsFit, InkStaysInsideThePicture) {
    constexpr int kMargin = 200;
    const std::vector<DrawnText> texts = EveryTextDrawn();
    kit::TextRenderer renderer;
    renderer.SetFace(Tr("HGP行書体"));
    for (const DrawnText& drawn : texts) {
        const bool placedInside = drawn.y >= 0 && drawn.y + drawn.size <= kScreenHeight;
        // A line outside the screen (still to rise into view) is drawn at the
        // top, for its left and right edges.
        const int drawY = placedInside ? drawn.y : 0;
        kit::PixelBuffer picture(kScreenWidth + 2 * kMargin, kScreenHeight + 2 * kMargin, 0u);
        renderer.SetSize(drawn.size);
        renderer.Draw(picture, drawn.x + kMargin, drawY + kMargin, drawn.text.c_str(), 0xFFFFFF,
                      kit::PixelOp::kBlend, 255);
        int top = picture.height, bottom = -1, left = picture.width, right = -1;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if ((picture.Row(y)[x] & 0xFFFFFFu) != 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        const std::string what = '"' + drawn.text + "\" at (" + std::to_string(drawn.x) + ", " +
                                 std::to_string(drawn.y) + "), " + std::to_string(drawn.size) +
                                 " px";
        ASSERT_GE(bottom, 0) << what << " shows no ink";
        EXPECT_GE(left, kMargin) << what << ": ink left of the picture";
        EXPECT_LT(right, kMargin + kScreenWidth) << what << ": ink right of the picture";
        if (placedInside) {
            EXPECT_GE(top, kMargin) << what << ": ink above the picture";
            EXPECT_LT(bottom, kMargin + kScreenHeight) << what << ": ink below the picture";
        }
    }
}

// Where the language's face is not installed the Japanese brush face stands
// in for it; its letters fit all the same.
TEST_P(TextsFit, InTheStandInFace) {
    ExpectAllFit("a face that is not installed");
}

// Japanese, and every language with a catalogue in the build tree.
std::vector<std::string> EveryLanguage() {
    std::vector<std::string> languages = {kGameLanguage};
    for (const auto& entry : std::filesystem::directory_iterator(DOROMOKA_TEST_LOCALE_DIR)) {
        languages.push_back(entry.path().filename().string());
    }
    std::sort(languages.begin() + 1, languages.end());
    return languages;
}

// Test names of letters, digits and '_' only ("sr@latin" is "sr_latin").
std::string TestName(const ::testing::TestParamInfo<std::string>& language) {
    std::string name = language.param;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextsFit, ::testing::ValuesIn(EveryLanguage()), TestName);

TEST(TextsDrawn, EveryTextIsTranslatedInEnglish) {
    ASSERT_EQ(SelectLanguage({"en"}, {DOROMOKA_TEST_LOCALE_DIR}), "en");
    const std::vector<DrawnText> english = EveryTextDrawn();
    SelectLanguage({}, {});
    const std::vector<DrawnText> japanese = EveryTextDrawn();
    ASSERT_EQ(english.size(), japanese.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        const bool kana = japanese[i].text.find("\xE3\x81") != std::string::npos ||
                          japanese[i].text.find("\xE3\x82") != std::string::npos ||
                          japanese[i].text.find("\xE3\x83") != std::string::npos;
        if (kana) {
            EXPECT_NE(english[i].text, japanese[i].text);
        }
        // Nothing Japanese is left in an English text.
        for (const unsigned char c : english[i].text) {
            EXPECT_LT(c, 0x80) << english[i].text;
        }
        EXPECT_EQ(english[i].x, japanese[i].x) << english[i].text;
        EXPECT_EQ(english[i].size, japanese[i].size) << english[i].text;
    }
}

}  // namespace
