// The pictures under File/Graph: every file the game loads is there, with
// the sheet geometry its drawing depends on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/assets/png_pixels.h"

namespace {

const std::string kGraph = "File/Graph/";

struct PictureCase {
    const char* file;
    int width, height;  // required size (or upper bound, see `atMost`)
    bool atMost;        // true: width and height are upper bounds
    bool alpha;         // sprites need transparency
};

// Sizes are exact where the game cuts the file into cells or tiles it.
const PictureCase kPictures[] = {
    {"character_main.png", 256, 256, false, true},
    {"character.png", 256, 64, false, true},
    {"wildcharacter.png", 256, 256, false, true},
    {"GARIBO.png", 256, 256, false, true},
    {"effect1.png", 1280, 128, false, true},
    {"coin.png", 512, 32, false, true},
    {"vacant_land.png", 240, 180, false, false},
    {"fence.png", 192, 192, false, true},
    {"clay pipe.png", 192, 32, false, true},
    {"Green feild.png", 810, 90, false, true},
    {"rogo.png", 150, 60, true, true},
    {"chara_back.png", 400, 640, true, true},
    {"Endroll-1.png", 640, 480, true, false},
    {"end.png", 640, 480, true, false},
};

TEST(AssetPictures, EveryPictureExistsWithItsGeometry) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.file);
        const PngPixels png = ReadPng(kGraph + c.file);
        ASSERT_TRUE(png.ok) << "missing or unreadable";
        if (c.atMost) {
            EXPECT_LE(png.width, c.width);
            EXPECT_LE(png.height, c.height);
            EXPECT_GT(png.width, c.width / 3);
        } else {
            EXPECT_EQ(png.width, c.width);
            EXPECT_EQ(png.height, c.height);
        }
        if (c.alpha) {
            EXPECT_TRUE(png.hasAlpha);
        }
    }
}

TEST(AssetPictures, EndingPicturesAreOpaque) {
    for (const char* file : {"Endroll-1.png", "end.png"}) {
        SCOPED_TRACE(file);
        const PngPixels png = ReadPng(kGraph + file);
        ASSERT_TRUE(png.ok);
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x)
                ASSERT_EQ(png.Alpha(x, y), 255) << x << "," << y;
    }
}

// Walkers: every cell holds a figure that stays inside its cell, and the
// four steps of each direction differ so the walk animates.
TEST(AssetPictures, WalkerSheetsAnimateInsideTheirCells) {
    for (const char* file : {"character_main.png", "wildcharacter.png", "GARIBO.png"}) {
        SCOPED_TRACE(file);
        const PngPixels png = ReadPng(kGraph + file);
        ASSERT_TRUE(png.ok);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                int opaque = 0, onBorder = 0, differs = 0;
                const int nextCol = (col + 1) % 4;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const int px = col * 64 + x, py = row * 64 + y;
                        if (png.Alpha(px, py) > 0) {
                            ++opaque;
                            if (x == 0 || y == 0 || x == 63 || y == 63)
                                ++onBorder;
                        }
                        if (png.Pixel(px, py) != png.Pixel(nextCol * 64 + x, py))
                            ++differs;
                    }
                EXPECT_GT(opaque, 400) << "cell " << row * 4 + col << " is nearly empty";
                EXPECT_EQ(onBorder, 0) << "cell " << row * 4 + col << " bleeds into its neighbour";
                EXPECT_GT(differs, 20) << "steps " << col << " and " << nextCol << " of row " << row
                                       << " look the same";
            }
    }
}

// The top and bottom fence runs use only the top 32 rows of cell 0 (the
// bottom run sits 32 pixels above the field's edge); the side runs stack
// cell 1 every 32 rows, so it must repeat with that period.
TEST(AssetPictures, FenceCellsJoinInTheirRuns) {
    const PngPixels png = ReadPng(kGraph + "fence.png");
    ASSERT_TRUE(png.ok);
    int topRows = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 32; ++x) {
            if (y < 32)
                topRows += png.Alpha(x, y) == 255;
            else
                ASSERT_EQ(png.Alpha(x, y), 0) << "cell 0 below row 32 at " << x << "," << y;
        }
    EXPECT_EQ(topRows, 32 * 32) << "the horizontal fence should fill its 32 rows";
    for (int y = 0; y + 32 < 192; ++y)
        for (int x = 32; x < 64; ++x)
            ASSERT_EQ(png.Pixel(x, y), png.Pixel(x, y + 32))
                << "cell 1 breaks its period at " << x << "," << y;
}

// The ground is laid every 240 x 180 pixels: the jump across the wrap must
// be no rougher than between any two neighbouring columns or rows.
TEST(AssetPictures, GroundTileHasNoSeam) {
    const PngPixels png = ReadPng(kGraph + "vacant_land.png");
    ASSERT_TRUE(png.ok);
    auto diff = [&](int x0, int y0, int x1, int y1) {
        const uint8_t* a = &png.rgba[(static_cast<size_t>(y0) * png.width + x0) * 4];
        const uint8_t* b = &png.rgba[(static_cast<size_t>(y1) * png.width + x1) * 4];
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    double inner = 0, seam = 0;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x + 1 < png.width; ++x)
            inner += diff(x, y, x + 1, y);
        seam += diff(png.width - 1, y, 0, y);
    }
    EXPECT_LE(seam / png.height, 1.5 * inner / (png.height * (png.width - 1)));
    inner = seam = 0;
    for (int x = 0; x < png.width; ++x) {
        for (int y = 0; y + 1 < png.height; ++y)
            inner += diff(x, y, x, y + 1);
        seam += diff(x, png.height - 1, x, 0);
    }
    EXPECT_LE(seam / png.width, 1.5 * inner / (png.width * (png.height - 1)));
}

// The title draws the logo at 4x centred on (320, 160) and the hero at
// 3/4 centred on (490, 380): the logo fits the screen and the hero's head
// starts below the logo.
TEST(AssetPictures, TitlePicturesFitTheTitleLayout) {
    const PngPixels logo = ReadPng(kGraph + "rogo.png");
    const PngPixels hero = ReadPng(kGraph + "chara_back.png");
    ASSERT_TRUE(logo.ok && hero.ok);
    EXPECT_LE(logo.width * 4, 640);
    EXPECT_LE(logo.height * 4 / 2, 160);
    const int logoBottom = 160 + logo.height * 2;
    int firstRow = hero.height;
    for (int y = 0; y < hero.height && firstRow == hero.height; ++y)
        for (int x = 0; x < hero.width; ++x)
            if (hero.Alpha(x, y)) {
                firstRow = y;
                break;
            }
    const double heroTopOnScreen = 380 - hero.height * 0.75 / 2 + firstRow * 0.75;
    EXPECT_GE(heroTopOnScreen, logoBottom - 8);
    EXPECT_LE(hero.width * 0.75 / 2, 150) << "the hero would leave the screen on the right";
}

}  // namespace
