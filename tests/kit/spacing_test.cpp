// Proportional spacing of kana and punctuation when the face asked for is
// not installed: by the font's 'palt' metrics, else by the inked width.
// Runs on two tiny generated fonts (make_test_fonts.py), each alone in the
// font configuration, so every width is known exactly.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/sdl/proportional_spacing.h"
#include "kit/sdl/text_renderer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFonts = TEST_FONTS_DIR;
constexpr int kSize = 100;  // one font unit is a tenth of a pixel

// A text renderer that sees only the fonts in `folder`.
class SpacingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        work = fs::temp_directory_path() / ("doromoka-spacing-" + std::to_string(getpid()));
        fs::create_directories(work);
    }
    void TearDown() override {
        text.Close();
        TTF_Quit();
        unsetenv("FONTCONFIG_FILE");
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }

    void UseOnly(const std::string& folder, const std::string& face) {
        const fs::path conf = work / (folder + ".conf");
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>"
                            << (kFonts / folder).string() << "</dir><cachedir>"
                            << (work / "cache").string() << "</cachedir></fontconfig>\n";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        text.Close();
        text.SetFace(face);
        text.SetSize(kSize);
    }

    // Advance and ink right edge of one character.
    kit::TextRenderer::Extent One(const char* character) { return text.Measure(character); }

    fs::path work;
    kit::TextRenderer text;
};

TEST_F(SpacingTest, TheFontsOwnProportionalMetricsSpaceKanaAndPunctuation) {
    UseOnly("palt", "HGP行書体");
    struct Case {
        const char* text;
        int advance;
        int inkRight;  // ink ends at its em position moved by palt
    };
    const Case cases[] = {
        {"あ", 50, 70 - 25}, {"カ", 50, 60 - 15},
        {"、", 30, 30 - 5},  {"一", 100, 90},  // a kanji keeps its full width
        {"\u3000", 100, 0},                    // so does the ideographic space
    };
    for (const Case& c : cases) {
        const auto extent = One(c.text);
        EXPECT_EQ(extent.advance, c.advance) << c.text;
        EXPECT_NEAR(extent.inkRight, c.inkRight, 1) << c.text;
    }
    EXPECT_EQ(text.Measure("あカ、一").advance, 50 + 50 + 30 + 100);
}

TEST_F(SpacingTest, WithoutProportionalMetricsTheInkGetsAnEvenMargin) {
    UseOnly("ink", "HGP行書体");
    const int margin = kit::InkMargin(kSize);
    struct Case {
        const char* text;
        int ink;  // inked width in pixels
    };
    for (const Case& c : {Case{"あ", 40}, Case{"カ", 40}, Case{"、", 20}}) {
        const auto extent = One(c.text);
        EXPECT_NEAR(extent.advance, c.ink + 2 * margin, 1) << c.text;
        EXPECT_NEAR(extent.inkRight, margin + c.ink, 1) << c.text;
    }
    EXPECT_EQ(One("一").advance, 100);
    EXPECT_EQ(One("\u3000").advance, 100);
}

TEST_F(SpacingTest, TheFaceAskedForKeepsItsOwnWidths) {
    for (const auto& [folder, face] :
         {std::pair{"palt", "Doromoka Palt Test"}, std::pair{"ink", "Doromoka Ink Test"}}) {
        UseOnly(folder, face);
        EXPECT_EQ(text.Measure("あカ、一").advance, 400) << face;
    }
}

TEST_F(SpacingTest, SpacingIsWorkedOutOncePerSizeAndCharacter) {
    UseOnly("ink", "HGP行書体");
    const auto first = text.Measure("あ、あ");
    text.SetSize(50);
    const auto half = text.Measure("あ、あ");
    text.SetSize(kSize);
    EXPECT_EQ(text.Measure("あ、あ").advance, first.advance);
    EXPECT_LT(half.advance, first.advance);
}

TEST(ProportionalClasses, KanaAndPunctuationButNotKanjiDigitsOrSpaces) {
    struct Case {
        char32_t c;
        bool spaced;
    };
    const Case cases[] = {
        {U'あ', true},   {U'ぁ', true},   {U'ゃ', true},  {U'ン', true},  {U'ッ', true},
        {U'ー', true},   {U'・', true},   {U'ㇰ', true},  {U'、', true},  {U'。', true},
        {U'「', true},   {U'！', true},   {U'：', true},  {U'．', true},  {U'～', true},
        {U'※', true},    {U'…', true},    {U'一', false}, {U'金', false}, {U'々', false},
        {U'〇', false},  {U'１', false},  {U'Ａ', false}, {U'A', false},  {U'!', false},
        {0x3000, false}, {0x3099, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::SpacedProportionally(c.c), c.spaced) << std::hex << +c.c;
    }
}

TEST(InkSpacing, NarrowsButNeverWidens) {
    const int m = kit::InkMargin(20);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(kit::InkMargin(1), 1);
    // Ink 8 wide at column 3 of a glyph drawn 1 left of the pen, in an advance of 20.
    const kit::SpacingChange change = kit::InkSpacing(-1, 3, 8, 20, 20);
    EXPECT_EQ(change.shiftX, m - 2);
    EXPECT_EQ(change.advanceChange, 8 + 2 * m - 20);
    // Ink as wide as the advance, or none at all: nothing changes.
    for (const auto& [ink, advance] : {std::pair{17, 20}, std::pair{0, 20}}) {
        const kit::SpacingChange same = kit::InkSpacing(0, 1, ink, advance, 20);
        EXPECT_EQ(same.shiftX, 0);
        EXPECT_EQ(same.advanceChange, 0);
    }
}

}  // namespace
