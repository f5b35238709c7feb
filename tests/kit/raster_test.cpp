// Drawing pictures: sheet cells, placement, scaling, the three pixel
// operations, targets and clipping, read back from the back buffer.
#include <algorithm>
#include <memory>

#include "kit/raster/canvas.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// Each pixel tells its cell and its place inside the cell.
std::uint32_t CellPixel(int x, int y, int cell) {
    const int k = (y / cell) * 4 + x / cell;
    return kBlack | static_cast<std::uint32_t>(k) << 16 | (x % cell) << 8 | (y % cell);
}

struct Box {
    int left = 640, top = 480, right = -1, bottom = -1;
};

Box LitBox(const std::vector<std::uint32_t>& screen) {
    Box box;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if ((screen[y * 640 + x] & 0xFFFFFF) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

using RasterTest = KitTest;

TEST_F(RasterTest, SheetCellsAreNumberedRowByRow) {
    const std::string path = folder_.File("sheet.png");
    WritePng(path, 256, 256, [](int x, int y) { return CellPixel(x, y, 64); });
    int cells[16];
    ASSERT_EQ(kit::LoadImageSheet(path.c_str(), 16, 4, 4, 64, 64, cells, 0), 0);
    for (int k = 0; k < 16; ++k) {
        ASSERT_GT(cells[k], 0);
    }
    kit::DrawImage(10, 20, cells[5], 0);
    const auto screen = Screen();
    for (auto [i, j] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {17, 40}}) {
        EXPECT_EQ(At(screen, 10 + i, 20 + j), kBlack | 5u << 16 | i << 8 | j) << i << "," << j;
    }
    EXPECT_EQ(At(screen, 9, 20), kBlack);
    EXPECT_EQ(At(screen, 74, 20), kBlack);
    EXPECT_EQ(At(screen, 10, 84), kBlack);
}

TEST_F(RasterTest, CellsBeyondThePictureAreInvalidAndReportedOnce) {
    const std::string path = folder_.File("short.png");
    WritePng(path, 128, 64, [](int x, int y) { return CellPixel(x, y, 64); });
    int cells[16];
    testing::internal::CaptureStderr();
    ASSERT_EQ(kit::LoadImageSheet(path.c_str(), 16, 4, 4, 64, 64, cells, 0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GT(cells[0], 0);
    EXPECT_GT(cells[1], 0);
    for (int k = 2; k < 16; ++k) {
        EXPECT_EQ(cells[k], -1) << k;
    }
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    kit::DrawImage(0, 0, cells[1], 0);
    EXPECT_EQ(At(Screen(), 63, 63), kBlack | 1u << 16 | 63u << 8 | 63u);
}

// A picture that comes after its handles were handed out (the web page
// fetches some pictures late) takes the handles it was given, cell for
// cell; a cell that does not fit is -1, one deleted before is left out.
TEST(CanvasReservedHandles, APictureThatComesLaterTakesTheHandlesItWasGiven) {
    kit::Canvas canvas(true);
    canvas.Open();
    int handles[4];
    for (int& handle : handles) {
        handle = canvas.NewHandle();
    }
    const int whole = canvas.NewHandle();
    const int next = canvas.NewHandle();
    auto picture = [] {
        auto made = std::make_unique<kit::Picture>();
        made->pixels = kit::PixelBuffer(128, 64, 0u);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                made->pixels.pixels[y * 128 + x] = CellPixel(x, y, 64);
            }
        }
        return made;
    };
    int cells[4] = {handles[0], -1, handles[2], handles[3]};  // cell 1 deleted before it came
    testing::internal::CaptureStderr();
    ASSERT_EQ(canvas.AddSheet(picture(), "late.png", 4, 4, 1, 64, 64, cells, true), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(cells[0], handles[0]);
    EXPECT_EQ(cells[1], -1);
    EXPECT_EQ(cells[2], -1);  // beyond the picture
    EXPECT_EQ(cells[3], -1);
    EXPECT_EQ(canvas.DrawImage(0, 0, handles[1], 0), -1);
    EXPECT_EQ(canvas.AddImage(picture(), "", whole), whole);
    EXPECT_EQ(canvas.NewHandle(), next + 1);

    ASSERT_EQ(canvas.DrawImage(10, 20, handles[0], 0), 0);
    EXPECT_EQ(canvas.Back().pixels[(20 + 5) * 640 + 10 + 7], CellPixel(7, 5, 64));
    ASSERT_EQ(canvas.DrawImage(200, 100, whole, 0), 0);
    EXPECT_EQ(canvas.Back().pixels[(100 + 3) * 640 + 200 + 70], CellPixel(70, 3, 64));
}

struct Placement {
    int width;
    double scale;
    int size;  // expected drawn width and height
};

TEST_F(RasterTest, CentredPicturesAreScaledAroundTheirCentre) {
    const Placement cases[] = {{64, 1.0, 64}, {32, 2.0, 64},  {128, 1.5, 192},
                               {33, 1.0, 33}, {64, 0.75, 48}, {10, 4.0, 40}};
    for (const Placement& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.scale);
        const std::string path = folder_.File("p" + std::to_string(c.width) + ".png");
        WritePng(path, c.width, c.width, [](int, int) { return 0xFFFFFFFFu; });
        const int image = kit::LoadImage(path.c_str(), 0);
        kit::ClearTarget();
        kit::DrawImageCentered(300, 200, c.scale, 0.0, image, 1, 0);
        const Box box = LitBox(Screen());
        EXPECT_EQ(box.left, 300 - c.size / 2);
        EXPECT_EQ(box.top, 200 - c.size / 2);
        EXPECT_EQ(box.right - box.left + 1, c.size);
        EXPECT_EQ(box.bottom - box.top + 1, c.size);
    }
}

TEST_F(RasterTest, ScalingRepeatsEachSourcePixelAndMirrorFlipsAcross) {
    const std::string path = folder_.File("ramp.png");
    WritePng(path, 32, 32, [](int x, int y) { return kBlack | x << 8 | y; });
    const int image = kit::LoadImage(path.c_str(), 0);
    kit::DrawImageCentered(100, 100, 2.0, 0.0, image, 0, 0);  // covers 68..131
    kit::DrawImageCentered(300, 100, 1.0, 0.0, image, 0, 1);  // covers 284..315, mirrored
    const auto screen = Screen();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(At(screen, 68 + 2 * i, 68 + 2 * i), kBlack | i << 8 | i);
        EXPECT_EQ(At(screen, 69 + 2 * i, 69 + 2 * i), kBlack | i << 8 | i);
        EXPECT_EQ(At(screen, 284 + i, 84 + 5), kBlack | (31 - i) << 8 | 5);
    }
}

TEST_F(RasterTest, PixelOperations) {
    const std::string backPath = folder_.File("back.png");
    WritePng(backPath, 640, 480, [](int, int) { return 0xFF646464u; });  // grey 100
    // Three columns: alpha 0, 128 and 255, colour (200, 50, 0) each.
    const std::string spritePath = folder_.File("sprite.png");
    WritePng(spritePath, 3, 1, [](int x, int) {
        const std::uint32_t alpha[] = {0, 128, 255};
        return alpha[x] << 24 | 0xC83200u;
    });
    const int back = kit::LoadImage(backPath.c_str(), 0);
    const int sprite = kit::LoadImage(spritePath.c_str(), 0);
    struct Case {
        int mode, transparent;
        std::uint32_t expected[3];
    };
    const Case cases[] = {
        // Opaque: the colour whatever the alpha.
        {0, 0, {0xFFC83200, 0xFFC83200, 0xFFC83200}},
        // Blend: (200*128 + 100*127 + 127) / 255 = 150, (50*128 + 100*127) / 255 = 75, 50.
        {0, 1, {0xFF646464, 0xFF964B32, 0xFFC83200}},
        // Additive by alpha: 100 + 200*128/255 = 200, 100 + 25, 100; at 255: saturates.
        {2, 1, {0xFF646464, 0xFFC87D64, 0xFFFF9664}},
        // Additive without alpha: every column at full weight.
        {2, 0, {0xFFFF9664, 0xFFFF9664, 0xFFFF9664}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " transparent " << c.transparent);
        kit::SetBlendMode(0, 0);
        kit::DrawImage(0, 0, back, 0);
        kit::SetBlendMode(c.mode, 255);
        kit::DrawImage(10, 10, sprite, c.transparent);
        kit::SetBlendMode(0, 0);
        const auto screen = Screen();
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(At(screen, 10 + x, 10), c.expected[x]) << std::hex << At(screen, 10 + x, 10);
        }
        EXPECT_EQ(At(screen, 13, 10), 0xFF646464u);
    }
}

TEST_F(RasterTest, SurfacesAreSeparateTargets) {
    const std::string path = folder_.File("white.png");
    WritePng(path, 20, 20, [](int, int) { return 0xFFFFFFFFu; });
    const int image = kit::LoadImage(path.c_str(), 0);
    const int surface = kit::MakeSurface(100, 80, 0);
    ASSERT_GT(surface, 0);
    ASSERT_EQ(kit::SetDrawTarget(surface), 0);
    kit::DrawImage(90, 70, image, 1);  // partly outside the surface
    ASSERT_EQ(kit::SetDrawTarget(kit::kBackBuffer), 0);
    EXPECT_EQ(LitBox(Screen()).right, -1);  // nothing reached the back buffer

    kit::DrawImage(-50, -30, surface, 0);  // shows surface pixels 50..99 x 30..79
    const auto screen = Screen();
    EXPECT_EQ(At(screen, 39, 39), kBlack);  // untouched surface pixels are black
    EXPECT_EQ(At(screen, 40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(At(screen, 49, 49), 0xFFFFFFFFu);
    EXPECT_EQ(At(screen, 50, 50), kBlack);  // beyond the surface: the cleared back buffer
    const Box box = LitBox(screen);
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.bottom, 49);

    // Clearing the back buffer leaves the surface; clearing the surface empties it.
    kit::ClearTarget();
    kit::DrawImage(0, 0, surface, 0);
    EXPECT_EQ(At(Screen(), 95, 75), 0xFFFFFFFFu);
    kit::SetDrawTarget(surface);
    kit::ClearTarget();
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::DrawImage(0, 0, surface, 0);
    EXPECT_EQ(At(Screen(), 95, 75), kBlack);
}

// A picture loaded again while an image of it is still held is shared, not
// decoded again: the title loads its pictures on every entry. Once every
// image of it is released, loading reads the file afresh.
TEST_F(RasterTest, APictureStillHeldIsSharedAndOneLetGoIsReadAfresh) {
    const std::string path = folder_.File("logo.png");
    WritePng(path, 20, 20, [](int, int) { return 0xFFFFFFFFu; });
    const int first = kit::LoadImage(path.c_str(), 0);
    WritePng(path, 20, 20, [](int, int) { return 0xFF0000FFu; });  // the file changes
    const int second = kit::LoadImage(path.c_str(), 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(kit::DeleteImage(first), 0);
    kit::DrawImage(0, 0, second, 1);
    EXPECT_EQ(At(Screen(), 10, 10), 0xFFFFFFFFu);  // the picture held, still shown

    EXPECT_EQ(kit::DeleteImage(second), 0);
    const int third = kit::LoadImage(path.c_str(), 0);
    kit::DrawImage(0, 0, third, 1);
    EXPECT_EQ(At(Screen(), 10, 10), 0xFF0000FFu);  // none held: decoded again
}

TEST_F(RasterTest, DrawsFarOutsideAnyBufferAreHarmless) {
    const std::string path = folder_.File("big.png");
    WritePng(path, 50, 50, [](int, int) { return 0x80FF0000u; });
    const int image = kit::LoadImage(path.c_str(), 0);
    const int surface = kit::MakeSurface(64, 64, 0);
    for (int target : {kit::kBackBuffer, surface}) {
        kit::SetDrawTarget(target);
        for (auto [x, y] : {std::pair{-49, -49},
                            {-50, 0},
                            {639, 479},
                            {100000, -100000},
                            {-2147483000, 2147483000}}) {
            kit::DrawImage(x, y, image, 1);
            kit::DrawImageCentered(x, y, 3.0, 0.0, image, 1, 1);
        }
        kit::DrawImageCentered(10, 10, 1e300, 0.0, image, 1, 0);
        kit::DrawImageCentered(10, 10, -2.0, 0.0, image, 1, 0);
        kit::DrawImageCentered(10, 10, std::nan(""), 0.0, image, 1, 0);
        kit::DrawImage(10, 10, surface, 1);  // a surface drawn into itself
    }
    kit::SetDrawTarget(kit::kBackBuffer);
    const auto screen = Screen();
    EXPECT_NE(At(screen, 0, 0), kBlack);  // the corner of the first draw
    EXPECT_NE(At(screen, 639, 479), kBlack);
}

}  // namespace
}  // namespace kittest
