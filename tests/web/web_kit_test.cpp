// The web backend's own parts, built natively: stb_image gives the pixels
// libpng gives the desktop for every picture of the game and refuses the
// broken pictures libpng refuses; the glyph cache draws the brush font's
// glyphs, has one for every character of the game's texts, and allocates
// nothing for a text drawn before; a font and pictures still on their way
// are taken once they have come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/raster/glyph_cache.h"
#include "kit/sdl/picture_io.h"
#include "kit/stb/baked_text.h"
#include "kit/stb/png_files.h"
#include "kit/stb/truetype_glyphs.h"
#include "kit/web/arriving_pictures.h"
#include "tests/counting_new.h"

namespace {

namespace fs = std::filesystem;

// The page's font when the web build's is named, else the whole brush font.
std::string FontPath() {
    const char* page = std::getenv("DOROMOKA_WEB_FONT");
    return page != nullptr ? page : DOROMOKA_BRUSH_FONT;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Scratch : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("doromoka-web-kit-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder_;
};

TEST(WebPictures, EveryPictureOfTheGameDecodesToTheDesktopsPixels) {
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator("File/Graph")) {
        const std::string path = entry.path().string();
        std::string webError;
        kit::LoadFailure desktopError;
        const auto web = kit::DecodePngFile(path.c_str(), &webError);
        const auto desktop = kit::DecodePicture(path.c_str(), &desktopError);
        ASSERT_TRUE(web) << path << ": " << webError;
        ASSERT_TRUE(desktop) << path << ": " << desktopError.reason;
        EXPECT_EQ(web->pixels.width, desktop->pixels.width) << path;
        EXPECT_EQ(web->pixels.height, desktop->pixels.height) << path;
        EXPECT_TRUE(web->pixels.pixels == desktop->pixels.pixels) << path;
        ++pictures;
    }
    EXPECT_GE(pictures, 10);
}

using WebBrokenPictures = Scratch;

TEST_F(WebBrokenPictures, AreRefusedWithAReasonWhereTheDesktopRefusesThem) {
    const std::string coin = ReadAll("File/Graph/coin.png");
    ASSERT_GT(coin.size(), 100u);
    std::string badChecksum = coin;
    badChecksum[coin.size() / 2] = static_cast<char>(badChecksum[coin.size() / 2] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"></svg>"},
        {"half", coin.substr(0, coin.size() / 2)},
        {"signature-only", coin.substr(0, 8)},
        {"bad-checksum", badChecksum},
    };
    for (const Case& c : cases) {
        const fs::path path = Write(std::string(c.name) + ".png", c.bytes);
        std::string webError;
        kit::LoadFailure desktopError;
        EXPECT_FALSE(kit::DecodePicture(path.c_str(), &desktopError)) << c.name;
        EXPECT_FALSE(kit::DecodePngFile(path.c_str(), &webError)) << c.name;
        EXPECT_FALSE(webError.empty()) << c.name;
    }
    // A picture whose end marker is missing still has all its pixels: both take it.
    const fs::path noEnd = Write("no-end.png", coin.substr(0, coin.size() - 12));
    kit::LoadFailure failure;
    EXPECT_TRUE(kit::DecodePicture(noEnd.c_str(), &failure)) << failure.reason;
    std::string error;
    EXPECT_TRUE(kit::DecodePngFile(noEnd.c_str(), &error)) << error;
    EXPECT_FALSE(kit::DecodePngFile((folder_ / "absent.png").c_str(), &error));
    EXPECT_EQ(error, "No such file or directory");
}

class WebText : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font_.Open(FontPath(), &error)) << error;
        cache_.SetSource(&font_);
        cache_.SetSize(20);
    }

    kit::TrueTypeGlyphs font_;
    kit::GlyphCache cache_;
};

// Every character but ASCII and controls in the sources of the scenes and
// the game: the texts they draw.
std::vector<char32_t> CharactersOfTheGame() {
    std::vector<char32_t> found;
    for (const char* folder : {"story", "game"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string text = ReadAll(entry.path());
            for (const char* p = text.c_str(); *p != '\0';) {
                const char32_t cp = kit::NextUtf8CodePoint(p);
                if (cp >= 0xA0 && std::find(found.begin(), found.end(), cp) == found.end()) {
                    found.push_back(cp);
                }
            }
        }
    }
    return found;
}

TEST_F(WebText, EveryCharacterOfTheGameHasAGlyph) {
    const std::vector<char32_t> characters = CharactersOfTheGame();
    EXPECT_GT(characters.size(), 100u);
    for (const char32_t cp : characters) {
        EXPECT_TRUE(font_.Provides(20, cp)) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
    }
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) {
        EXPECT_TRUE(font_.Provides(20, cp)) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
    }
    EXPECT_TRUE(font_.Provides(20, U'\u3000'));  // the full-width space spaces the crawl
}

// The page fetches the font after the first picture: it is read at the
// first glyph asked for once its file is there.
TEST_F(Scratch, AFontOnItsWayIsReadOnceItHasCome) {
    kit::TrueTypeGlyphs font;
    const fs::path path = folder_ / "brush.ttf";
    font.OpenOnArrival(path.string());
    EXPECT_FALSE(font.Provides(20, U'A'));
    kit::GlyphImage glyph;
    EXPECT_FALSE(font.Render(20, U'A', glyph));
    Write("brush.ttf", ReadAll(FontPath()));
    EXPECT_TRUE(font.Provides(20, U'A'));
    EXPECT_TRUE(font.IsOpen());
    EXPECT_TRUE(font.Render(20, U'A', glyph));
}

// A font the page fetches after the glyphs is never named missing by the
// text: the page names a pack it could not fetch itself, and the lines said
// must not depend on whether the first text came before or after it gave
// up. A font that is simply not there is named once.
TEST_F(Scratch, AFontFetchedLaterIsNotNamedMissingWhateverTheTimingAFontAbsentIs) {
    struct Case {
        const char* name;
        bool fetchedLater;  // what the page answers
        bool comesLater;    // the file is written after the first text
        bool named;
        bool drawnAtLast;
    };
    const Case cases[] = {
        {"on its way, then come", true, true, false, true},
        {"given up by the page", true, false, false, false},
        {"not the page's, absent", false, false, true, false},
    };
    const std::string font = ReadAll(FontPath());
    for (const Case& c : cases) {
        const fs::path path = folder_ / "brush.ttf";
        fs::remove(path);
        const std::string pathText = path.string();
        kit::BakedText text((folder_ / "no-glyphs.pack").string(), pathText,
                            [&](const std::string& asked) {
                                return asked == pathText && c.fetchedLater && !fs::exists(path);
                            });
        kit::PixelBuffer screen(60, 40, kit::kOpaqueBlack);
        ::testing::internal::CaptureStderr();
        text.Draw(screen, 10, 10, "A", 0xFFFFFFu, 0u, kit::PixelOp::kBlend, 255);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("no font found") != std::string::npos, c.named)
            << c.name << ": " << said;
        if (c.named) {
            EXPECT_NE(said.find("no font found (cannot open " + pathText + ")"), std::string::npos)
                << c.name << ": " << said;
        }
        if (c.comesLater) {
            Write("brush.ttf", font);
        }
        // A character not asked for before, as a glyph found missing is kept missing.
        ::testing::internal::CaptureStderr();
        text.Draw(screen, 10, 10, "B", 0xFFFFFFu, 0u, kit::PixelOp::kBlend, 255);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
        const bool inked =
            std::any_of(screen.pixels.begin(), screen.pixels.end(),
                        [](std::uint32_t pixel) { return pixel != kit::kOpaqueBlack; });
        EXPECT_EQ(inked, c.drawnAtLast) << c.name;
    }
}

// Pictures still on their way: taken by any of their handles, or once
// their file is there; a handle deleted before drops only itself.
TEST_F(Scratch, ArrivingPicturesAreTakenByHandleOrOnceTheirFileIsThere) {
    kit::ArrivingPictures arriving;
    const std::string ground = (folder_ / "ground.png").string();
    const std::string sheet = (folder_ / "sheet.png").string();
    arriving.Add({.path = ground, .handles = {3}});
    arriving.Add({.path = sheet,
                  .count = 2,
                  .columns = 2,
                  .rows = 1,
                  .cellWidth = 8,
                  .cellHeight = 8,
                  .handles = {4, 5}});
    kit::ArrivingPictures::Picture taken;
    EXPECT_FALSE(arriving.TakeArrived(taken));
    Write("sheet.png", "bytes");
    ASSERT_TRUE(arriving.TakeArrived(taken));
    EXPECT_EQ(taken.path, sheet);
    EXPECT_EQ(taken.handles, (std::vector<int>{4, 5}));
    EXPECT_FALSE(arriving.TakeArrived(taken));
    EXPECT_FALSE(arriving.Take(4, taken));
    ASSERT_TRUE(arriving.Take(3, taken));
    EXPECT_EQ(taken.path, ground);
    EXPECT_TRUE(arriving.Empty());

    arriving.Add({.path = sheet, .count = 2, .handles = {6, 7}});
    EXPECT_TRUE(arriving.Forget(6));
    EXPECT_FALSE(arriving.Empty());
    ASSERT_TRUE(arriving.Take(7, taken));
    EXPECT_EQ(taken.handles, (std::vector<int>{-1, 7}));
    arriving.Add({.path = ground, .handles = {8}});
    EXPECT_TRUE(arriving.Forget(8));
    EXPECT_TRUE(arriving.Empty());
    EXPECT_FALSE(arriving.Forget(8));
}

TEST_F(WebText, AKanjiIsAFullEmWideAndDrawnWithinTheLine) {
    kit::GlyphImage glyph;
    ASSERT_TRUE(font_.Render(20, U'金', glyph));
    EXPECT_EQ(glyph.advance, 20);
    EXPECT_FALSE(glyph.pixels.pixels.empty());
    EXPECT_GE(glyph.offsetY, 0);
    EXPECT_LE(glyph.offsetY + glyph.pixels.height, 24);
    kit::GlyphImage space;
    ASSERT_TRUE(font_.Render(20, U'\u3000', space));
    EXPECT_TRUE(space.pixels.pixels.empty());
    EXPECT_EQ(space.advance, 20);
    EXPECT_FALSE(font_.Render(20, U'\U0001F600', space));  // no such glyph
}

TEST_F(WebText, DrawsInItsColourAtItsPlaceOnly) {
    kit::PixelBuffer screen(100, 60, kit::kOpaqueBlack);
    cache_.Draw(screen, 30, 10, "円", 0xFF0000u, kit::PixelOp::kBlend, 255);
    int red = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t pixel = screen.Row(y)[x];
            if (pixel == kit::kOpaqueBlack) {
                continue;
            }
            EXPECT_TRUE(x >= 26 && x < 54 && y >= 10 && y < 34) << x << "," << y;
            EXPECT_EQ(pixel & 0xFFFFu, 0u) << "not red at " << x << "," << y;
            red += (pixel >> 16 & 0xFF) == 0xFF;
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(cache_.Measure("円円").advance, 40);
}

TEST_F(WebText, ControlCharactersAndSizesOutOfRangeDrawNothing) {
    kit::PixelBuffer screen(100, 60, kit::kOpaqueBlack);
    const std::vector<std::uint32_t> black = screen.pixels;
    cache_.Draw(screen, 0, 0, "\t\n\r", 0xFFFFFFu, kit::PixelOp::kBlend, 255);
    cache_.SetSize(0);
    cache_.Draw(screen, 0, 0, "金", 0xFFFFFFu, kit::PixelOp::kBlend, 255);
    cache_.SetSize(kit::GlyphCache::kMaxFontSize + 1);
    cache_.Draw(screen, 0, 0, "金", 0xFFFFFFu, kit::PixelOp::kBlend, 255);
    EXPECT_TRUE(screen.pixels == black);
}

TEST_F(WebText, ATextDrawnBeforeAllocatesNothing) {
    kit::PixelBuffer screen(640, 480, kit::kOpaqueBlack);
    const char* const texts[] = {"01:29", "巻き上げた金：1234567890円", "GARIBOタイム",
                                 "そこまで!"};
    for (const char* text : texts) {
        cache_.Draw(screen, 0, 0, text, 0xFFFFFFu, kit::PixelOp::kBlend, 255);
    }
    countingnew::allocations = 0;
    countingnew::counting = true;
    for (const char* text : texts) {
        cache_.Draw(screen, 10, 10, text, 0xFFFFFFu, kit::PixelOp::kAdd, 200);
    }
    countingnew::counting = false;
    EXPECT_EQ(countingnew::allocations.load(), 0);
}

}  // namespace
