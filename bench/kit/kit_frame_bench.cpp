// The SDL kit's cost per frame offscreen: a bare frame (clear, one
// 640 x 480 copy, present) against a busy game-like frame (a 1280 x 960
// field of scenery and sprites copied through a moving camera, two lines of
// text), with the recorded-surface fast path on and off.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/picture_io.h"
#include "kit/sdl/sdl_backend.h"

namespace {

// The folder is made once, on the first call, and every picture of the run is written into it.
std::string Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "doromoka-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}

// The picture is filled row by row with pixel(x, y), saved as a PNG and given back as a path for
// the kit to load, so the benchmark needs no asset files.
std::string Picture(const std::string& name, int w, int h,
                    const std::function<std::uint32_t(int, int)>& pixel) {
    const std::string path = Folder() + "/" + name;
    kit::PixelBuffer buffer(w, h, 0u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            buffer.Row(y)[x] = pixel(x, y);
        }
    }
    std::string error;
    kit::WritePng(buffer, path.c_str(), false, &error);
    return path;
}

// `edge` is the distance to the nearest border, and it gives a clear rim, a half-clear band and an
// opaque middle. For a size of 32: at x 1, y 10 it is 1 and alpha is 0; at x 4 it is 4 and alpha
// is 160; at x 10, y 10 it is 10 and alpha is 255.
std::uint32_t Sprite(int x, int y, int size, std::uint32_t rgb) {
    const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
    const std::uint32_t alpha = edge < 3 ? 0 : edge < 6 ? 160 : 255;
    return alpha << 24 | rgb;
}

// An offscreen kit for the length of one benchmark.
class OffscreenKit {
  public:
    explicit OffscreenKit(bool fast) {
        kit::SdlOptions options;
        options.offscreen = true;
        options.fastSurfaces = fast;
        backend_ = kit::MakeSdlBackend(options);
        kit::UseBackend(backend_.get());
        // The font is set here because DrawGameFrame writes its two lines of text with it.
        kit::Init();
        kit::SetFontType(2);
        kit::SetFontFace("HGP行書体", -1);
        kit::SetFontSize(20);
    }
    // The kit is ended and let go of here, in the destructor body, while backend_ is still alive;
    // the member is destroyed only after this body has run.
    ~OffscreenKit() {
        kit::End();
        kit::UseBackend(nullptr);
    }

  private:
    std::unique_ptr<kit::Backend> backend_;
};

void BM_BareFrame(benchmark::State& state) {
    const OffscreenKit kit(true);
    const std::string path =
        Picture("screen.png", 640, 480, [](int x, int y) { return 0xFF000000u | x << 8 | y; });
    const int screen = kit::LoadImage(path.c_str(), 0);
    for (auto _ : state) {
        kit::ClearTarget();
        kit::DrawImage(0, 0, screen, 0);
        kit::PresentFrame();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

// Each array holds one handle per piece of its sheet, so its size must match the count passed to
// LoadImageSheet.
struct Field {
    int ground, grass[9], fence[6], pipe[6], coin[16], hero[16];
};

Field LoadField() {
    Field f{};
    f.ground = kit::LoadImage(
        Picture("ground.png", 240, 180, [](int x, int y) { return 0xFF406020u | ((x ^ y) & 0x1F); })
            .c_str(),
        0);
    // The arguments are count, across, down, and piece width and height: 810 x 90 is cut into 9
    // pieces of 90 x 90 in one row.
    kit::LoadImageSheet(
        Picture("grass.png", 810, 90, [](int x, int y) { return Sprite(x % 90, y, 90, 0x30A030); })
            .c_str(),
        9, 9, 1, 90, 90, f.grass, 0);
    // Every third band of 16 rows is left fully clear, so the fence pieces have holes for the
    // blending to handle.
    kit::LoadImageSheet(
        Picture("fence.png", 192, 192,
                [](int x, int y) { return (y / 16) % 3 == 2 ? 0u : 0xFF806040u | (x & 0xF); })
            .c_str(),
        6, 6, 1, 32, 192, f.fence, 0);
    kit::LoadImageSheet(
        Picture("pipe.png", 192, 32, [](int x, int y) { return Sprite(x % 32, y, 32, 0xA06040); })
            .c_str(),
        6, 6, 1, 32, 32, f.pipe, 0);
    kit::LoadImageSheet(
        Picture("coin.png", 512, 32, [](int x, int y) { return Sprite(x % 32, y, 32, 0xE0C020); })
            .c_str(),
        16, 16, 1, 32, 32, f.coin, 0);
    // 256 x 256 is cut 4 across and 4 down into 16 pieces of 64 x 64; the hero uses pieces 0 to 3
    // and the passers-by use 4 to 15.
    kit::LoadImageSheet(Picture("hero.png", 256, 256,
                                [](int x, int y) { return Sprite(x % 64, y % 64, 64, 0x2040C0); })
                            .c_str(),
                        16, 4, 4, 64, 64, f.hero, 0);
    return f;
}

// One frame as the game scene draws it, with `coins` coins and 30
// passers-by spread over the field.
void DrawGameFrame(const Field& f, int field, int frame, int coins) {
    kit::ClearTarget();
    kit::SetDrawTarget(field);
    // 6 ground tiles of 240 reach 1440 and 6 of 180 reach 1080, which covers the whole 1280 x 960
    // field with opaque pixels before anything else is drawn on it.
    for (int x = 0; x <= 1200; x += 240)
        for (int y = 0; y <= 900; y += 180)
            kit::DrawImage(x, y, f.ground, 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(90, y, f.grass[8], 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(1100, y, f.grass[4], 1);
    for (int x = 0; x <= 1274; x += 91)
        kit::DrawImage(x, 90, f.grass[6], 1);
    for (int x = 0; x <= 1274; x += 91)
        kit::DrawImage(x, 810, f.grass[2], 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(0, y, f.grass[0], 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(1190, y, f.grass[0], 1);
    for (int x = 0; x <= 1350; x += 90)
        kit::DrawImage(x, 0, f.grass[0], 1);
    for (int x = 0; x <= 1350; x += 90)
        kit::DrawImage(x, 900, f.grass[0], 1);
    for (int x = 0; x <= 1248; x += 32)
        kit::DrawImage(x, 0, f.fence[0], 1);
    for (int y = 0; y <= 928; y += 32)
        kit::DrawImage(0, y, f.fence[1], 1);
    for (int y = 0; y <= 928; y += 32)
        kit::DrawImage(1248, y, f.fence[1], 1);
    for (int x = 0; x <= 1248; x += 32)
        kit::DrawImage(x, 928, f.fence[0], 1);
    for (int i = 0; i < 30; ++i)
        kit::DrawImageCentered(400 + 60 * (i % 5), 30 + 20 * (i / 15), 2.0, 0.0, f.pipe[i % 6], 1,
                               0);
    for (int i = 0; i < coins; ++i) {
        // Each coin drifts 1 to 3 pixels a frame, by i % 3. For example, coin 1 at frame 10 sits
        // at x (97 + 20) % 1280 = 117, y (61 + 10) % 960 = 71, and shows piece (1 + 10) / 5 % 16 =
        // 2.
        const int x = (i * 97 + frame * (1 + i % 3)) % 1280;
        const int y = (i * 61 + frame) % 960;
        kit::DrawImageCentered(x, y, 1.0, 0.0, f.coin[(i + frame) / 5 % 16], 1, 0);
    }
    const int heroX = 640 + static_cast<int>(500 * std::sin(frame * 0.01));
    const int heroY = 480 + static_cast<int>(380 * std::cos(frame * 0.013));
    kit::DrawImageCentered(heroX, heroY, 1.0, 0.0, f.hero[(frame / 20) % 4], 1, 0);
    // On even frames the hero is drawn a second time in blend mode 2; the mode is reset to 0
    // afterwards so the passers-by are drawn plainly.
    if (frame % 2 == 0) {
        kit::SetBlendMode(2, 255);
        kit::DrawImageCentered(heroX, heroY, 1.0, 0.0, f.hero[(frame / 20) % 4], 1, 0);
        kit::SetBlendMode(0, 0);
    }
    for (int i = 0; i < 30; ++i) {
        kit::DrawImageCentered((i * 211 + frame) % 1280, (i * 157) % 960, 1.0, 0.0,
                               f.hero[4 + i % 12], 1, 0);
    }
    kit::SetDrawTarget(kit::kBackBuffer);
    // The clamp keeps the 640 x 480 view inside the field: a heroX of 1100 gives 780, which is
    // clamped to 640.
    const int cameraX = std::clamp(heroX - 320, 0, 640);
    const int cameraY = std::clamp(heroY - 240, 0, 480);
    kit::DrawImage(-cameraX, -cameraY, field, 0);
    const unsigned white = kit::MakeColor(255, 255, 255);
    // Minutes and seconds are counted at 60 frames each, so the text changes as frames go by.
    kit::DrawTextFormat(550, 0, white, "%02d:%02d", frame / 3600 % 60, frame / 60 % 60);
    kit::DrawTextFormat(400, 40, white, "巻き上げた金：%d円", frame * 100);
    kit::PresentFrame();
}

// Arguments: fast path on (1) or off (0), number of coins.
void BM_GameFrame(benchmark::State& state) {
    // range(0) switches the fast path on or off, and range(1) is the number of coins.
    const OffscreenKit kit(state.range(0) != 0);
    const Field f = LoadField();
    const int field = kit::MakeSurface(1280, 960, 0);
    const int coins = static_cast<int>(state.range(1));
    int frame = 0;
    for (int i = 0; i < 40; ++i) {
        DrawGameFrame(f, field, ++frame, coins);  // warm up: glyphs, the scenery cache
    }
    for (auto _ : state) {
        // `frame` goes on from the warm-up, so the timed frames keep moving and never repeat the
        // warm-up's first pictures.
        DrawGameFrame(f, field, ++frame, coins);
    }
}
// Each coin count runs with the fast path on and then off; the 0-coin rows show the cost of the
// scenery and text alone.
BENCHMARK(BM_GameFrame)
    ->ArgNames({"fast", "coins"})
    ->Args({1, 0})
    ->Args({1, 100})
    ->Args({1, 500})
    ->Args({0, 0})
    ->Args({0, 100})
    ->Args({0, 500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
