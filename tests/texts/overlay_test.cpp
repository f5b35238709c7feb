// The window's own texts in each language: every one from the message
// catalogue, the pause screen naming every key the window reads, its
// heading centred, and the volume's label clear of its bars.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/message_catalogue.h"
#include "kit/go_on.h"
#include "kit/player_settings.h"
#include "kit/raster/glyph_cache.h"
#include "kit/sdl/font_chain.h"
#include "kit/sdl/key_map.h"
#include "kit/sdl/text_renderer.h"
#include "kit/sdl/window_keys.h"
#include "kit/sdl_comforts/gamepads.h"
#include "kit/sdl_comforts/player_commands.h"
#include "kit/sdl_comforts/volume.h"
#include "kit/sdl_comforts/window_overlay.h"
#include "program/language.h"
#include "program/overlay_catalogue.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kLitBar = 0xFFFFE080u;
constexpr std::uint32_t kUnlitBar = 0xFF505050u;
// While muted: the bars up to the level to come back at, and their strike.
constexpr std::uint32_t kMutedBar = 0xFF8A7A48u;
constexpr std::uint32_t kMutedStrike = 0xFFE04848u;
bool IsBar(std::uint32_t p) {
    return p == kLitBar || p == kUnlitBar || p == kMutedBar || p == kMutedStrike;
}

TEST(OverlayTexts, EveryOneIsAMessageOfTheCatalogueTranslatedIntoEnglish) {
    const auto messages = OverlayMessages();
    // Each text of the kit's table is filled, once.
    EXPECT_EQ(messages.size() * sizeof(const char*), sizeof(kit::OverlayTexts));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        for (std::size_t k = i + 1; k < messages.size(); ++k) {
            EXPECT_NE(messages[i].field, messages[k].field) << messages[k].message;
        }
    }
    MessageCatalogue english;
    std::string error;
    ASSERT_TRUE(
        english.Load(std::string(DOROMOKA_TEST_LOCALE_DIR) + "/en/LC_MESSAGES/doromoka.mo", error))
        << error;
    const kit::OverlayTexts japanese = OverlayTextsFromCatalogue();
    for (const OverlayMessage& each : messages) {
        EXPECT_NE(std::string(japanese.*each.field), "") << each.message;
        EXPECT_NE(english.Find(each.message), nullptr) << each.message << " has no translation";
    }
}

class OverlayInLanguage : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_EQ(SelectLanguage({GetParam()}, {DOROMOKA_TEST_LOCALE_DIR}), GetParam());
        kit::UseOverlayTexts(OverlayTextsFromCatalogue());
        overlay_.Open(640, 480);
        overlay_.BeginPause(black_);
    }
    void TearDown() override {
        overlay_.Close();
        kit::UseOverlayTexts(kit::OverlayTexts{});
        SelectLanguage({}, {});
        TTF_Quit();
    }

    const kit::PixelBuffer black_{640, 480, kBlack};
    kit::WindowOverlay overlay_;
};

// The leftmost and rightmost columns of ink (not black) within rows
// [top, bottom) and columns [left, right).
std::pair<int, int> InkColumns(const kit::PixelBuffer& picture, int top, int bottom, int left = 0,
                               int right = 640) {
    int first = right;
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = picture.Row(y)[x];
            if (p != kBlack && !IsBar(p)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_P(OverlayInLanguage, ThePauseScreensHeadingIsCentred) {
    kit::MasterVolume volume;
    kit::ControlNames names;
    names.punchKey = "Z";
    const kit::PixelBuffer& screen = overlay_.PauseScreen(names, volume);
    const auto [first, last] = InkColumns(screen, 66, 110);
    ASSERT_LT(first, last) << "no heading";
    EXPECT_NEAR((first + last) / 2.0, 319.5, 2.0) << "ink from " << first << " to " << last;
}

// With a pad's column, every line of the controls stays inside their panel
// (x = 40 to 600), whichever pad names its buttons.
TEST_P(OverlayInLanguage, TheControlsStayInsideTheirPanel) {
    kit::MasterVolume volume;
    kit::ControlNames names;
    names.punchKey = "Z";
    names.pad = true;
    for (const SDL_GameControllerType pad :
         {SDL_CONTROLLER_TYPE_XBOXONE, SDL_CONTROLLER_TYPE_PS4, SDL_CONTROLLER_TYPE_UNKNOWN}) {
        names.padButtons = kit::ButtonNamesOf(pad);
        for (const bool replay : {false, true}) {
            names.replay = replay;
            const kit::PixelBuffer& screen = overlay_.PauseScreen(names, volume);
            // The panel's own shade over black stays black.
            const auto [first, last] = InkColumns(screen, 134, 410);
            EXPECT_GE(first, 40) << "pad " << pad << (replay ? ", replay" : "");
            EXPECT_LT(last, 600) << "pad " << pad << (replay ? ", replay" : "");
        }
    }
}

// The table's four columns stay apart (three gaps of 12 blank columns or
// more, wider than any space within a column) and inside its panel (x = 60
// to 580), with the widest texts a row may hold.
TEST_P(OverlayInLanguage, TheTablesColumnsStayApartInsideTheirPanel) {
    const std::vector<kit::ScoreRow> rows = {
        {"213,400 yen", "good ending", "2026-12-16 07:40:12"},
        {"213,400円", "グッドエンド", "2026-12-16 07:40:12"},
    };
    for (int selected = 0; selected < 2; ++selected) {
        const kit::PixelBuffer& table = overlay_.ScoreTable({rows[selected]}, 1, "Z");
        const int top = 110 - 2;
        const int bottom = 110 + 24;
        const auto [first, last] = InkColumns(table, top, bottom);
        EXPECT_GE(first, 60) << rows[selected].ending;
        EXPECT_LT(last, 580) << rows[selected].ending;
        int gaps = 0;
        int blank = 0;
        for (int x = first; x <= last; ++x) {
            const auto [from, to] = InkColumns(table, top, bottom, x, x + 1);
            blank = to < 0 ? blank + 1 : 0;
            gaps += blank == 12;
        }
        EXPECT_EQ(gaps, 3) << rows[selected].ending;
    }
}

TEST_P(OverlayInLanguage, TheVolumesLabelKeepsClearOfItsBars) {
    kit::MasterVolume volume;
    for (const bool muted : {false, true}) {
        volume.Set(kit::PlayerSettings::kMaxVolume, muted);
        const kit::PixelBuffer& picture = overlay_.WithIndicator(black_, volume);
        // The first bar's left edge, in the row through the bars' middle.
        const int row = 480 - 64 + 20;
        int bar = -1;
        for (int x = 0; x < 640 && bar < 0; ++x) {
            const std::uint32_t p = picture.Row(row)[x];
            if (IsBar(p)) {
                bar = x;
            }
        }
        ASSERT_GT(bar, 0);
        const auto [first, last] = InkColumns(picture, 480 - 64, 480 - 24, 0, bar);
        ASSERT_LT(first, last) << "no label";
        EXPECT_GE(bar - last, 6) << (muted ? "muted" : "at 100 %") << ": the label ends at " << last
                                 << ", the first bar starts at " << bar;
        const auto [right, end] = InkColumns(picture, 480 - 64, 480 - 24, bar, 640);
        EXPECT_EQ(end, -1) << "ink right of the bars' start at " << right;
    }
}

// The window's texts are drawn in a face made for screens, the language's
// own, large enough to read at scale 1: no glyph of a Japanese control line
// (small kana and punctuation aside) reaches less than 14 pixels of ink.
TEST_P(OverlayInLanguage, DrawsInTheScreenFaceLargeEnoughToRead) {
    const std::map<std::string, std::string> screenFace = {{"ja", "IPAPGothic"},
                                                           {"en", "DejaVu Sans"}};
    const std::vector<std::string> families = overlay_.Families();
    EXPECT_NE(std::find(families.begin(), families.end(), screenFace.at(GetParam())),
              families.end())
        << "drawn in " << (families.empty() ? "no font" : families.front());
    if (GetParam() != "ja") {
        return;
    }
    const std::u32string small = U"ァィゥェォッャュョヮぁぃぅぇぉっゃゅょゎー・、。（）：－＋";
    kit::ControlNames names;
    names.punchKey = "Z";
    kit::TextRenderer renderer;
    renderer.SetFace(kit::OverlayTextsInUse().face);
    renderer.SetSize(kit::WindowOverlay::kControlSize);
    int shortest = 1000;
    std::string shortestGlyph;
    for (const kit::ControlLine& line : kit::ControlLines(names, kit::OverlayTextsInUse())) {
        for (const char* p = line.action.c_str(); *p != 0;) {
            const char* start = p;
            const char32_t c = kit::NextUtf8CodePoint(p);
            if (c < 0x3000 || small.find(c) != std::u32string::npos) {
                continue;
            }
            const std::string glyph(start, p);
            kit::PixelBuffer picture(64, 64, kBlack);
            renderer.Draw(picture, 8, 8, glyph.c_str(), 0xFFFFFF, kit::PixelOp::kBlend, 255);
            int top = 64, bottom = -1, left = 64, right = -1;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if ((picture.Row(y)[x] & 0xFF) >= 0x40) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            // A flat glyph (一) reads by its width.
            const int extent = std::max(bottom - top, right - left) + 1;
            if (extent < shortest) {
                shortest = extent;
                shortestGlyph = glyph;
            }
        }
    }
    EXPECT_GE(shortest, 14) << shortestGlyph << " reaches " << shortest << " pixels";
}

// Without the screen face the window's texts are drawn in the game's brush
// face, said once in one line; the overlay draws on.
TEST(OverlayFace, WithoutTheScreenFaceTheBrushFaceDraws) {
    ASSERT_EQ(TTF_Init(), 0);
    kit::OverlayTexts texts = OverlayTextsFromCatalogue();
    texts.face = "Doromoka No Such Face";
    kit::UseOverlayTexts(texts);
    kit::WindowOverlay overlay;
    overlay.Open(640, 480);
    const kit::PixelBuffer black(640, 480, kBlack);
    overlay.BeginPause(black);
    ::testing::internal::CaptureStderr();
    overlay.Prepare("");
    kit::MasterVolume volume;
    kit::ControlNames names;
    names.punchKey = "Z";
    const kit::PixelBuffer& screen = overlay.PauseScreen(names, volume);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Doromoka No Such Face is not installed"), std::string::npos) << said;
    EXPECT_NE(said.find("fonts-ipafont-gothic"), std::string::npos) << said;
    const std::vector<std::string> families = overlay.Families();
    EXPECT_NE(std::find(families.begin(), families.end(), kit::kStandInFace), families.end())
        << "drawn in " << (families.empty() ? "no font" : families.front());
    const auto [first, last] = InkColumns(screen, 66, 110);
    EXPECT_LT(first, last) << "no heading";
    overlay.Close();
    kit::UseOverlayTexts(kit::OverlayTexts{});
    TTF_Quit();
}

// Prepared at start-up, no overlay rasterises a glyph when it first shows:
// every screen, with the words the program hands over for its notices and
// table.
TEST_P(OverlayInLanguage, OncePreparedNoOverlayRasterisesAGlyph) {
    const std::string words =
        "新記録！3位213,400円グッドエンドバッドエンド最高記録（）-: New record!";
    overlay_.Prepare(words.c_str());
    const std::size_t prepared = overlay_.GlyphsKept();
    ASSERT_GT(prepared, 100u);
    kit::MasterVolume volume;
    kit::ControlNames names;
    names.punchKey = "Z";
    names.pad = true;
    names.best = "最高記録 213,400円（グッドエンド）";
    overlay_.PauseScreen(names, volume);
    names.padButtons = kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_PS4);
    names.replay = true;
    overlay_.PauseScreen(names, volume);
    volume.Set(35, true);
    overlay_.WithIndicator(black_, volume);
    char prompt[128];
    for (const char* key : {"Z", "×", "Enter"}) {
        std::snprintf(prompt, sizeof prompt, kit::OverlayTextsInUse().prompt, key);
        overlay_.WithPrompt(black_, prompt, 255);
    }
    overlay_.WithNotice(black_, "新記録！");
    overlay_.WithNotice(black_, "3位 New record!");
    overlay_.ScoreTable({}, 0, "Z");
    overlay_.ScoreTable({{"213,400円", "グッドエンド", "2026-12-16 07:40:12"},
                         {"9,870円", "バッドエンド", "2026-12-15 23:01:59"}},
                        1, "W");
    overlay_.WithFastForward(black_);
    overlay_.EndOfReplay(black_, "Y");
    EXPECT_EQ(overlay_.GlyphsKept(), prepared);
}

INSTANTIATE_TEST_SUITE_P(Languages, OverlayInLanguage, ::testing::Values("ja", "en"));

// Every key the window reads, found by trying each one on every part of the
// window that reads keys, is named in the pause screen's keys column (in
// English, by the names of this table).
TEST(PauseScreen, NamesEveryKeyTheWindowReads) {
    // SDL's own keymap (US) tells what each key reads.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SelectLanguage({"en"}, {DOROMOKA_TEST_LOCALE_DIR}), "en");
    const kit::OverlayTexts texts = OverlayTextsFromCatalogue();
    // What the pause screen calls each key, by SDL's name for it.
    const std::map<std::string, std::string> named = {
        {"Up", "Arrow keys"},
        {"Down", "Arrow keys"},
        {"Left", "Arrow keys"},
        {"Right", "Arrow keys"},
        {"Z", "Z"},
        {"Return", "Enter"},
        {"Keypad Enter", "Enter"},
        {"Space", "Space"},
        {"Escape", "Esc"},
        {"Q", "Q"},
        {"M", "M"},
        {"-", "-"},
        {"Keypad -", "-"},
        {"=", "+"},
        {"Keypad +", "+"},
        {"+", "+"},
        {"F10", "F10"},
        {"F11", "F11"},
        {"O", "O"},
        {"S", "S"},
        {"F", "F"},
    };
    // The keys column of the pause screen, while playing and while watching.
    std::string column;
    kit::ControlNames names;
    names.punchKey = "Z";
    for (const bool replay : {false, true}) {
        names.replay = replay;
        for (const kit::ControlLine& line : kit::ControlLines(names, texts)) {
            column += line.keys + "\n";
        }
    }
    EXPECT_NE(column.find("Alt+Enter"), std::string::npos) << column;

    std::vector<std::string> read;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        // The game's own keys, the go-on keys, the player's commands, the
        // window's keys, and the keys of the title's table and a replay.
        char keys[256] = {};
        const int directInput = kit::DirectInputCodeOf(scancode);
        if (directInput >= 0) {
            keys[directInput] = 1;
        }
        kit::AddGoOnKeys(keys, kit::ZRole::kGoOn);
        const bool game = scancode == SDL_SCANCODE_Z || scancode == SDL_SCANCODE_UP ||
                          scancode == SDL_SCANCODE_DOWN || scancode == SDL_SCANCODE_LEFT ||
                          scancode == SDL_SCANCODE_RIGHT;
        const bool goOn =
            scancode != SDL_SCANCODE_Z && keys[kit::DirectInputCodeOf(SDL_SCANCODE_Z)];
        const bool command = kit::CommandOf(event, false) != kit::PlayerCommand::kNone ||
                             kit::CommandOf(event, true) != kit::PlayerCommand::kNone;
        const bool window = kit::WindowActionOf(scancode, KMOD_NONE) != kit::WindowAction::kNone;
        const bool viewing = key == SDLK_s || key == SDLK_f;  // the table's S, a replay's F
        if (game || goOn || command || window || viewing) {
            read.push_back(SDL_GetScancodeName(scancode));
        }
    }
    ASSERT_GE(read.size(), 15u);
    for (const std::string& name : read) {
        const auto found = named.find(name);
        ASSERT_NE(found, named.end()) << "the window reads " << name << ": name it here";
        if (name != "Z") {  // Z is named as the player's layout prints it
            EXPECT_NE(column.find(found->second), std::string::npos)
                << name << " (" << found->second << ") is not on the pause screen:\n"
                << column;
        }
    }
    SelectLanguage({}, {});
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
