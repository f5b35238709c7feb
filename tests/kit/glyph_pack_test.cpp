// Glyph packs: glyphs baked from the desktop's font chain draw the very
// pixels the desktop's text renderer draws, and a damaged pack is refused
// with a reason, whatever its damage, holding no glyph.
#include "kit/raster/glyph_pack.h"

#include <set>
#include <string>
#include <vector>

#include "kit/raster/glyph_cache.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using GlyphPackTest = KitTest;

// A pack of every character of `texts` at `sizes`, from the desktop's glyphs.
std::string Bake(kit::GlyphSource& desktop, const std::vector<const char*>& texts,
                 const std::vector<int>& sizes) {
    // The set drops repeats and sorts the code points, so a character used in several texts is
    // baked once per size.
    std::set<char32_t> characters;
    for (const char* text : texts) {
        // The loop has no step of its own: NextUtf8CodePoint must move `p` past each decoded
        // character, or this never ends.
        for (const char* p = text; *p != '\0';) {
            characters.insert(kit::NextUtf8CodePoint(p));
        }
    }
    std::string body;
    int count = 0;
    for (const int size : sizes) {
        for (const char32_t cp : characters) {
            kit::GlyphImage glyph;
            // Characters the desktop cannot render are left out and not counted, so `count` stays
            // equal to the glyphs appended to `body`.
            if (desktop.Render(size, cp, glyph)) {
                kit::AppendPackedGlyph(body, size, cp, glyph);
                ++count;
            }
        }
    }
    // The header is built last, once the count is known, but it goes in front of the glyphs.
    return kit::EncodeGlyphPackHeader(count) + body;
}

TEST_F(GlyphPackTest, BakedGlyphsDrawTheDesktopsPixels) {
    kit::SetFontFace("HGP行書体", -1);
    kit::TextRenderer& desktop = sdl_->Text();
    const std::vector<const char*> texts = {
        "巻き上げた金：1234567890円",
        "01:29",
        "GARIBOタイム",
        "そこまで!",
        "時は世紀末．．．",
        "カツアゲ真剣奥義　１００円チョップを極めるため",
        "※Zボタンを押すと始まります",
        "Loot: 100 yen",
    };
    const std::vector<int> sizes = {20, 28, 40};
    kit::PackedGlyphs baked;
    std::string error;
    // Parsing the freshly baked pack must succeed; if it fails, the rest of the test is stopped.
    ASSERT_TRUE(baked.Parse(Bake(desktop.Glyphs(), texts, sizes), &error)) << error;
    // Eight texts of distinct characters at three sizes should give well over a hundred glyphs.
    EXPECT_GT(baked.Count(), 100);
    kit::GlyphCache fromPack(&baked);
    for (const int size : sizes) {
        desktop.SetSize(size);
        fromPack.SetSize(size);
        for (const char* text : texts) {
            SCOPED_TRACE(std::to_string(size) + " " + text);
            // Both buffers start from the same opaque background: the desktop renderer draws into
            // `expected` and the pack's cache draws into `drawn`.
            kit::PixelBuffer expected(640, 80, 0xFF203040u);
            kit::PixelBuffer drawn = expected;
            desktop.Draw(expected, 3, 5, text, 0xFFE080u, kit::PixelOp::kBlend, 255);
            fromPack.Draw(drawn, 3, 5, text, 0xFFE080u, kit::PixelOp::kBlend, 255);
            EXPECT_TRUE(drawn.pixels == expected.pixels);
            // This guards the comparison above, because two renderers that drew nothing would
            // still match each other.
            EXPECT_NE(expected.pixels, kit::PixelBuffer(640, 80, 0xFF203040u).pixels);
            // Layout must match as well as pixels, so the advance and the right edge of the ink
            // are compared.
            EXPECT_EQ(fromPack.Measure(text).advance, desktop.Measure(text).advance);
            EXPECT_EQ(fromPack.Measure(text).inkRight, desktop.Measure(text).inkRight);
        }
    }
    // What was not baked is not there.
    EXPECT_FALSE(baked.Provides(20, U'鬱'));
    EXPECT_FALSE(baked.Provides(64, U'金'));
    kit::GlyphImage none;
    EXPECT_FALSE(baked.Render(64, U'金', none));
}

TEST(GlyphPack, ADamagedPackIsRefusedWithAReasonAndHoldsNothing) {
    // A 3 by 2 picture with fields given as pixels, offsetX, offsetY and advance, as the checks
    // below read them back.
    kit::PixelBuffer pixels(3, 2, 0x80FFFFFFu);
    const kit::GlyphImage glyph{pixels, -1, 4, 9};
    std::string good = kit::EncodeGlyphPackHeader(2);
    kit::AppendPackedGlyph(good, 20, U'金', glyph);
    // A glyph with an empty picture and only an advance checks that zero pixels survive the round
    // trip.
    kit::AppendPackedGlyph(good, 20, U'　', kit::GlyphImage{{}, 0, 0, 20});
    {
        kit::PackedGlyphs pack;
        std::string error;
        ASSERT_TRUE(pack.Parse(good, &error)) << error;
        kit::GlyphImage read;
        ASSERT_TRUE(pack.Render(20, U'金', read));
        EXPECT_EQ(read.pixels.pixels, pixels.pixels);
        EXPECT_EQ(read.offsetX, -1);
        EXPECT_EQ(read.offsetY, 4);
        EXPECT_EQ(read.advance, 9);
        ASSERT_TRUE(pack.Render(20, U'　', read));
        EXPECT_TRUE(read.pixels.pixels.empty());
        EXPECT_EQ(read.advance, 20);
    }

    // Every way to cut it short.
    for (std::size_t length = 0; length < good.size(); ++length) {
        kit::PackedGlyphs pack;
        std::string error;
        EXPECT_FALSE(pack.Parse(std::string_view(good).substr(0, length), &error)) << length;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(pack.Count(), 0);
    }
    // Overwrites bytes at `at` in a copy of the good pack without changing its length.
    const auto with = [&](std::size_t at, std::string bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    const std::size_t firstGlyph = 12;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"another file", "GIF89a" + good.substr(6), "not a glyph pack"},
        {"an absurd count", with(8, std::string("\xFF\xFF\xFF\x7F", 4)), "more than"},
        {"a count too high", with(8, std::string("\x03\x00\x00\x00", 4)), "cut short at glyph 3"},
        {"a count too low", with(8, std::string("\x01\x00\x00\x00", 4)), "bytes after"},
        {"size zero", with(firstGlyph, std::string("\x00\x00", 2)), "glyph 1 is malformed"},
        {"past Unicode", with(firstGlyph + 2, std::string("\x00\x00\x11\x00", 4)), "malformed"},
        {"a huge picture", with(firstGlyph + 12, std::string("\xFF\x7F", 2)), "malformed"},
        {"width without height", with(firstGlyph + 12, std::string("\x03\x00\x00\x00", 4)),
         "malformed"},
    };
    // Each kind of damage must be named in the error and leave the pack empty, with nothing half
    // loaded.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        kit::PackedGlyphs pack;
        std::string error;
        EXPECT_FALSE(pack.Parse(each.bytes, &error));
        EXPECT_NE(error.find(each.reason), std::string::npos) << error;
        EXPECT_EQ(pack.Count(), 0);
    }
    // Two entries with the same size and character are refused, and the error names the second
    // one.
    std::string twice = kit::EncodeGlyphPackHeader(2);
    kit::AppendPackedGlyph(twice, 20, U'金', glyph);
    kit::AppendPackedGlyph(twice, 20, U'金', glyph);
    kit::PackedGlyphs pack;
    std::string error;
    EXPECT_FALSE(pack.Parse(twice, &error));
    EXPECT_NE(error.find("glyph 2 repeats"), std::string::npos) << error;
}

}  // namespace
}  // namespace kittest
