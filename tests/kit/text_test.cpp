// Text: placement and colour, a glyph for every character the game
// writes, and no allocation once the glyphs are known.
#include <gmock/gmock.h>

#include "tests/counting_new.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Every text the game draws (formats with their digits filled in).
const char* const kGameTexts[] = {
    "01:29",
    "00:00",
    "巻き上げた金：1234567890円",
    "GARIBOタイム",
    "そこまで!",
    "時は世紀末．．．",
    "強者が弱者から奪う時代に一人の男が居た",
    "彼の名は寅丸ゴンゾウ",
    "一子相伝のカツアゲ真拳の百代目伝承者である彼は",
    "カツアゲ真剣奥義　１００円チョップを極めるため",
    "今日も修行に明け暮れるのであった",
    "※Zボタンを押すと始まります",
    "今日も修行が終わった．．．",
    "この世紀末の中で生き残るため",
    "立ち止まる訳にはいかない",
    "待っていろ小金持ち達",
    "１００円チョップを破らぬ限り",
    "貴様らに勝ちはない．．．！",
    "今回巻き上げた金:250001円",
    "スタッフ",
    "ワザマエ！",
    "プランナー　ヌラリン",
    "プロジェクトマネージャー　ヌラリン",
    "シナリオライター　ヌラリン",
    "技術アドバイザー　ヌラリン",
    "主任プログラマー　ガジェタ",
    "AIプログラマー　ソヨリ",
    "キャラクタードット　チグサン",
    "キャラクターデザイン　チグサン",
    "背景ドット　ドルミカ",
    "エンディング絵　ドルミカ",
    "タイトルロゴ　ドルミカ",
    "タイトルBGM　ZQX",
    "ゲームメインBGM　ZORVE",
    "グッドエンディングBGM ZORVE",
    "バッドエンディングBGM ZQX",
    "And You!!",
    "プレイして頂き、ありがとうございました",
    "Zボタンでタイトルに戻れます",
    "不甲斐ないことに私は",
    "警察に恐喝容疑で捕まってしまった",
    "奥義を習得するまで立ち止まるわけにはいかぬのに",
    "喪失感が私を襲った．．．",
    "ドロモカ",
};

class TextTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // The base fixture's setup runs first; the font type, face and size set after it are the
        // state every TextTest body starts from, and bodies that need another size call
        // kit::SetFontSize themselves.
        kit::SetFontType(2);
        kit::SetFontFace("HGP行書体", -1);
        kit::SetFontSize(20);
    }
};

TEST_F(TextTest, TheBrushFaceStandsInForTheMissingWindowsFace) {
    // Passes only if, after the fixture asked for HGP行書体, the renderer's primary families include
    // kit::kStandInFace.
    EXPECT_THAT(sdl_->Text().PrimaryFamilies(), testing::Contains(std::string(kit::kStandInFace)));
}

TEST_F(TextTest, EveryCharacterOfTheGameHasAGlyph) {
    for (const char* text : kGameTexts) {
        // The loop has no increment step: kit::NextUtf8CodePoint moves p past one whole code point
        // each call, so multi-byte characters are read as one.
        for (const char* p = text; *p != '\0';) {
            const char32_t cp = kit::NextUtf8CodePoint(p);
            // A character no loaded face provides fails with its text and its code point in hex.
            EXPECT_TRUE(sdl_->Text().Provides(cp))
                << text << " U+" << std::hex << static_cast<std::uint32_t>(cp);
        }
    }
}

TEST_F(TextTest, TextStartsAtItsTopLeftInItsColour) {
    struct Case {
        int size, x, y;
        std::uint32_t color;
        const char* text;
    };
    // For size 150 at y 200, the bottom bound is 200 + 225 = 425, still inside the 480-row screen.
    const Case cases[] = {{40, 100, 50, 0xFFFF0000u, "金円"},
                          {20, 550, 0, 0xFFFFFFFFu, "01:29"},
                          {150, 100, 200, 0xFFFF0000u, "そこまで!"},
                          {40, 0, 0, 0xFFFFF137u, "GARIBOタイム"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kit::ClearTarget();
        kit::SetFontSize(c.size);
        kit::DrawText(c.x, c.y, c.text, c.color, 0);
        const auto screen = Screen();
        // The bounds start at the screen's far edges and bottom at -1, so the first lit pixel
        // replaces them; if nothing is lit, full stays 0 and the last check fails.
        int left = 640, top = 480, bottom = -1, full = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The top byte is masked off, so a pixel with all three low channels zero counts
                // as background.
                const std::uint32_t p = At(screen, x, y) & 0xFFFFFF;
                if (p == 0)
                    continue;
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                full += p == (c.color & 0xFFFFFF);
                // Over black, every lit pixel is the colour scaled by coverage.
                for (int shift : {16, 8, 0}) {
                    // Coverage can only scale a channel down, so no channel may exceed the
                    // colour's own, e.g. blue may not pass 0x37 for 0xFFFFF137.
                    const std::uint32_t got = p >> shift & 0xFF;
                    const std::uint32_t want = c.color >> shift & 0xFF;
                    ASSERT_LE(got, want) << x << "," << y;
                }
            }
        }
        // For size 40 at (100, 50): left must lie in 100..110, top in 50..70, and bottom at most
        // 110.
        EXPECT_GE(left, c.x);
        EXPECT_LE(left, c.x + c.size / 4);
        EXPECT_GE(top, c.y);
        EXPECT_LE(top, c.y + c.size / 2);
        EXPECT_LE(bottom, c.y + c.size * 3 / 2);
        EXPECT_GT(full, 0);  // the glyph's solid parts show the colour itself
    }
}

TEST_F(TextTest, DrawingKnownGlyphsAllocatesNothing) {
    const unsigned white = kit::MakeColor(255, 255, 255);
    // These two draws put into the cache every glyph the counted draws use: 97531, 8642, and the
    // 0, 5 and 9 of 00:59 are all digits of 1234567890 or 01:29.
    kit::DrawText(400, 40, "巻き上げた金：1234567890円", white, 0);
    kit::DrawTextFormat(550, 0, white, "%02d:%02d", 1, 29);
    // The counter is reset before counting starts, so only allocations between here and the stop
    // below are seen.
    countingnew::allocations = 0;
    countingnew::counting = true;
    kit::DrawTextFormat(400, 40, white, "巻き上げた金：%d円", 97531);
    kit::DrawTextFormat(550, 0, white, "%02d:%02d", 0, 59);
    kit::DrawText(400, 40, "巻き上げた金：8642円", white, 0);
    countingnew::counting = false;
    EXPECT_EQ(countingnew::allocations.load(), 0);
}

// The stand-in draws every character an em wide; its kana and punctuation
// are spaced as the game's proportional face spaces them, its kanji are not.
TEST_F(TextTest, TheStandInSpacesKanaAndPunctuationProportionally) {
    kit::TextRenderer& text = sdl_->Text();
    kit::SetFontSize(28);
    // At size 28 a kanji, two kanji and the ideographic space each advance by whole ems: 28, 56,
    // 28.
    EXPECT_EQ(text.Measure("一").advance, 28);
    EXPECT_EQ(text.Measure("真拳").advance, 56);
    EXPECT_EQ(text.Measure("\u3000").advance, 28);
    for (const char* narrow : {"の", "カ", "ッ", "ゃ", "、", "．", "！", "："}) {
        EXPECT_LT(text.Measure(narrow).advance, 26) << narrow;
    }
    // Three full-width periods together must take less than one em.
    EXPECT_LT(text.Measure("．．．").advance, 28);
    EXPECT_LE(text.Measure("一子相伝のカツアゲ真拳の百代目伝承者である彼は").advance, 600);
}

TEST_F(TextTest, MeasuredInkEndsWhereTheDrawnInkEnds) {
    const unsigned white = kit::MakeColor(255, 255, 255);
    for (const auto& [size, sample] :
         {std::pair{28, "時は世紀末．．．"}, std::pair{20, "ワザマエ！"},
          std::pair{40, "GARIBOタイム"}}) {
        SCOPED_TRACE(sample);
        kit::ClearTarget();
        kit::SetFontSize(size);
        kit::DrawText(5, 100, sample, white, 0);
        const auto screen = Screen();
        // right starts at -1 so that any lit column replaces it.
        int right = -1;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if ((At(screen, x, y) & 0xFFFFFF) != 0) {
                    right = std::max(right, x);
                }
            }
        }
        // right + 1 is the first column past the ink; with the text drawn at x 5, an inkRight of
        // 200 means the last lit column is 204.
        EXPECT_EQ(right + 1, 5 + sdl_->Text().Measure(sample).inkRight);
    }
}

TEST_F(TextTest, TextIntoASurfaceShowsWhenTheSurfaceIsDrawn) {
    const int surface = kit::MakeSurface(200, 100, 0);
    kit::SetDrawTarget(surface);
    // The text goes into the surface, not the screen; only drawing the surface at (100, 100) can
    // make it appear.
    kit::DrawText(10, 10, "金", kit::MakeColor(0, 255, 0), 0);
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::DrawImage(100, 100, surface, 0);
    const auto screen = Screen();
    int lit = 0;
    // The scan covers only the 200x100 region the surface was drawn to, and counts a pixel only
    // when its green channel is lit.
    for (int y = 100; y < 200; ++y) {
        for (int x = 100; x < 300; ++x) {
            lit += (At(screen, x, y) & 0x00FF00) != 0;
        }
    }
    EXPECT_GT(lit, 20);
}

}  // namespace
}  // namespace kittest
