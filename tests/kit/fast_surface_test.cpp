// The recorded-surface fast path gives the same pixels as plain drawing,
// frame after frame, for a busy scene drawn the way the game draws its field.
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

struct Pictures {
    int ground = -1;
    int grass[9] = {};
    int fence[6] = {};
    int pipe[6] = {};
    int coin[16] = {};
    int hero[16] = {};
    int punch[10] = {};
};

// A pattern with every channel varying; `alpha` picks the alpha of (x, y).
std::uint32_t Pattern(int x, int y, int seed, std::uint32_t alpha) {
    const std::uint32_t r = (x * 7 + seed * 40) & 0xFF;
    const std::uint32_t g = (y * 5 + seed * 13) & 0xFF;
    const std::uint32_t b = (x * y + seed) & 0xFF;
    return alpha << 24 | r << 16 | g << 8 | b;
}

// Sprite alpha: a clear border, a soft ring and a solid middle.
std::uint32_t SpriteAlpha(int x, int y, int size) {
    const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
    return edge < 2 ? 0 : edge < 5 ? 90 + 30 * edge : 255;
}

void WritePictures(const TempFolder& folder, bool groundHasHoles) {
    WritePng(folder.File("ground.png"), 240, 180, [&](int x, int y) {
        const bool hole = groundHasHoles && (x / 8 + y / 8) % 5 == 0;
        return Pattern(x, y, 1, hole ? 0 : 255);
    });
    WritePng(folder.File("grass.png"), 810, 90,
             [](int x, int y) { return Pattern(x, y, 2 + x / 90, SpriteAlpha(x % 90, y, 90)); });
    WritePng(folder.File("fence.png"), 192, 192,
             [](int x, int y) { return Pattern(x, y, 3, (y / 16) % 3 == 2 ? 0 : 255); });
    WritePng(folder.File("pipe.png"), 192, 32,
             [](int x, int y) { return Pattern(x, y, 4 + x / 32, SpriteAlpha(x % 32, y, 32)); });
    WritePng(folder.File("coin.png"), 512, 32,
             [](int x, int y) { return Pattern(x, y, 5 + x / 32, SpriteAlpha(x % 32, y, 32)); });
    WritePng(folder.File("hero.png"), 256, 256, [](int x, int y) {
        return Pattern(x, y, 6 + x / 64, SpriteAlpha(x % 64, y % 64, 64));
    });
    WritePng(folder.File("punch.png"), 1280, 128,
             [](int x, int y) { return Pattern(x, y, 7, SpriteAlpha(x % 128, y, 128) / 2); });
}

Pictures LoadPictures(const TempFolder& folder) {
    Pictures p;
    p.ground = kit::LoadImage(folder.File("ground.png").c_str(), 0);
    kit::LoadImageSheet(folder.File("grass.png").c_str(), 9, 9, 1, 90, 90, p.grass, 0);
    kit::LoadImageSheet(folder.File("fence.png").c_str(), 6, 6, 1, 32, 192, p.fence, 0);
    kit::LoadImageSheet(folder.File("pipe.png").c_str(), 6, 6, 1, 32, 32, p.pipe, 0);
    kit::LoadImageSheet(folder.File("coin.png").c_str(), 16, 16, 1, 32, 32, p.coin, 0);
    kit::LoadImageSheet(folder.File("hero.png").c_str(), 16, 4, 4, 64, 64, p.hero, 0);
    kit::LoadImageSheet(folder.File("punch.png").c_str(), 10, 10, 1, 128, 128, p.punch, 0);
    return p;
}

// The scenery of the field, in the order and with the calls the game uses.
void DrawScenery(const Pictures& p, bool altered) {
    for (int x = 0; x <= 1200; x += 240) {
        for (int y = 0; y <= 900; y += 180) {
            kit::DrawImage(x, y, p.ground, 1);
        }
    }
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(90, y, p.grass[8], 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(1100, y, p.grass[4], 1);
    for (int x = 0; x <= 1274; x += 91)
        kit::DrawImage(x, 90, p.grass[altered ? 5 : 6], 1);
    for (int x = 0; x <= 1274; x += 91)
        kit::DrawImage(x, 810, p.grass[2], 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(0, y, p.grass[0], 1);
    for (int y = 0; y <= 990; y += 90)
        kit::DrawImage(1190, y, p.grass[0], 1);
    for (int x = 0; x <= 1350; x += 90)
        kit::DrawImage(x, 0, p.grass[0], 1);
    for (int x = 0; x <= 1350; x += 90)
        kit::DrawImage(x, 900, p.grass[0], 1);
    for (int x = 0; x <= 1248; x += 32)
        kit::DrawImage(x, 0, p.fence[0], 1);
    for (int y = 0; y <= 928; y += 32)
        kit::DrawImage(0, y, p.fence[1], 1);
    for (int y = 0; y <= 928; y += 32)
        kit::DrawImage(1248, y, p.fence[1], 1);
    for (int x = 0; x <= 1248; x += 32)
        kit::DrawImage(x, 928, p.fence[0], 1);
    const int groups[10][3][2] = {
        {{400, 30}, {460, 30}, {520, 30}},       {{400, 50}, {460, 50}, {520, 50}},
        {{520, 30}, {580, 30}, {640, 30}},       {{520, 50}, {580, 50}, {640, 50}},
        {{40, 400}, {40, 460}, {40, 520}},       {{65, 400}, {65, 460}, {65, 520}},
        {{52, 388}, {52, 448}, {52, 508}},       {{1200, 100}, {1200, 160}, {1200, 220}},
        {{1225, 100}, {1225, 160}, {1225, 220}}, {{1212, 88}, {1212, 148}, {1212, 208}}};
    for (int g = 0; g < 10; ++g) {
        for (int i = 0; i < 3; ++i) {
            const int cell = (g < 4 ? 0 : 3) + i;
            kit::DrawImageCentered(groups[g][i][0], groups[g][i][1], 2.0, 0.0, p.pipe[cell], 1, 0);
        }
    }
}

using Screens = std::vector<std::vector<std::uint32_t>>;

void ExpectSameScreens(const Screens& plain, const Screens& fast) {
    ASSERT_EQ(plain.size(), fast.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i], fast[i]) << "frame " << i << " differs";
    }
}

// What the game does at start-up: a field surface with the scenery drawn
// into it, prepared and released, for the kit to keep for the next one.
void PrepareField(const Pictures& p) {
    const int field = kit::MakeSurface(1280, 960, 0);
    kit::SetDrawTarget(field);
    DrawScenery(p, false);
    EXPECT_EQ(kit::PrepareSurface(field), 0);
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::DeleteImage(field);
}

struct Sprite {
    double x, y, vx, vy;
    int phase;
};

struct SceneRun {
    std::vector<std::uint64_t> hashes;  // one per frame, of what reached the screen
    std::size_t cachedCopies = 0;
};

// Draws `frames` frames of a busy scene.
SceneRun RunScene(kit::SdlBackend* sdl, const Pictures& p, int frames, bool fieldNeverCovered) {
    std::mt19937 random(7);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    std::vector<Sprite> coins(250), people(30);
    for (auto* group : {&coins, &people}) {
        for (Sprite& s : *group) {
            s = Sprite{uniform(-40, 1320), uniform(-40, 1000), uniform(-3, 3), uniform(-3, 3),
                       static_cast<int>(random() % 80)};
        }
    }
    const int field = kit::MakeSurface(1280, 960, 0);
    SceneRun run;
    std::vector<std::uint32_t> screen(640 * 480);
    for (int frame = 1; frame <= frames; ++frame) {
        kit::SetDrawTarget(kit::kBackBuffer);
        kit::ClearTarget();
        kit::SetDrawTarget(field);
        // The first frames draw sprites only, over the untouched (black) field;
        // for a while in the middle one strip of the scenery changes.
        if (frame > 4 && !fieldNeverCovered) {
            DrawScenery(p, frame >= 120 && frame < 140);
        }
        for (Sprite& c : coins) {
            c.x += c.vx;
            c.y += c.vy;
            if (frame % 97 == 0)
                c.vx = -c.vx;
            kit::DrawImageCentered(static_cast<int>(c.x), static_cast<int>(c.y), 1.0, 0.0,
                                   p.coin[((c.phase + frame) % 80) / 5], 1, 0);
        }
        const int step = (frame / 20) % 4;
        const int heroX = 640 + static_cast<int>(500 * std::sin(frame * 0.02));
        const int heroY = 480 + static_cast<int>(380 * std::cos(frame * 0.03));
        kit::DrawImageCentered(heroX, heroY, 1.0, 0.0, p.hero[step], 1, 0);
        if (frame % 2 == 0) {
            kit::SetBlendMode(2, 255);
            kit::DrawImageCentered(heroX, heroY, 1.0, 0.0, p.hero[step], 1, 0);
            kit::SetBlendMode(0, 0);
        }
        for (std::size_t i = 0; i < people.size(); ++i) {
            Sprite& s = people[i];
            s.x += s.vx;
            s.y += s.vy;
            kit::DrawImageCentered(static_cast<int>(s.x), static_cast<int>(s.y), 1.0, 0.0,
                                   p.hero[4 + (step + static_cast<int>(i)) % 12], 1, i % 7 == 0);
        }
        if (frame % 30 < 10) {
            kit::DrawImageCentered(heroX + 40, heroY, frame % 60 < 30 ? 1.5 : 3.0, 0.0,
                                   p.punch[frame % 10], 1, 0);
        }
        kit::SetDrawTarget(kit::kBackBuffer);
        const int cameraX = std::clamp(heroX - 320, -20, 660);  // sometimes past the edge
        const int cameraY = std::clamp(heroY - 240, 0, 480);
        kit::DrawImage(-cameraX, -cameraY, field, 0);
        if (frame % 50 == 25) {
            // A reader other than the opaque copy: a small picture of the field.
            kit::DrawImageCentered(560, 400, 0.1, 0.0, field, 0, 0);
        }
        if (frame % 64 == 40) {
            // Drawing into the field between frames, then showing it again.
            kit::SetDrawTarget(field);
            kit::DrawImage(cameraX + 10, cameraY + 10, p.hero[0], 1);
            kit::SetDrawTarget(kit::kBackBuffer);
            kit::DrawImage(-cameraX, -cameraY, field, 0);
        }
        kit::ReadBackBuffer(screen.data());
        // A 64-bit digest of every byte of the frame, by the standard
        // library's own hash (built optimized: a loop here a pixel at a time
        // is slow under the sanitizers).
        const std::string_view bytes(reinterpret_cast<const char*>(screen.data()),
                                     screen.size() * sizeof(std::uint32_t));
        run.hashes.push_back(std::hash<std::string_view>{}(bytes));
    }
    run.cachedCopies = sdl->SurfaceOf(field)->CachedCopies();
    kit::DeleteImage(field);
    return run;
}

struct SceneCase {
    const char* name;
    bool groundHasHoles;     // the scenery never covers the whole field
    bool fieldNeverCovered;  // no scenery at all
    int minCachedCopies;     // frames the fast path must serve from its cache
    bool prepared;           // the field's scenery prepared first, as at start-up
};

class FastSurfaceTest : public KitTest, public testing::WithParamInterface<SceneCase> {
  protected:
    void SetUp() override {}
};

// Two rounds, each on a field surface of its own made and released as the
// game does: the second is made where the kit still keeps the first.
TEST_P(FastSurfaceTest, GivesThePlainPixelsFrameAfterFrame) {
    const SceneCase scene = GetParam();
    WritePictures(folder_, scene.groundHasHoles);
    constexpr int kFrames = 300;
    auto rounds = [&](bool fast) {
        Start(fast);
        const Pictures p = LoadPictures(folder_);
        if (scene.prepared) {
            PrepareField(p);
        }
        std::vector<SceneRun> runs;
        runs.push_back(RunScene(sdl_, p, kFrames, scene.fieldNeverCovered));
        runs.push_back(RunScene(sdl_, p, kFrames, scene.fieldNeverCovered));
        Stop();
        return runs;
    };
    const auto plain = rounds(false);
    const auto fast = rounds(true);

    EXPECT_EQ(plain[0].cachedCopies, 0u);
    EXPECT_GE(fast[0].cachedCopies, static_cast<std::size_t>(scene.minCachedCopies));
    for (std::size_t round = 0; round < 2; ++round) {
        ASSERT_EQ(plain[round].hashes.size(), fast[round].hashes.size());
        for (std::size_t i = 0; i < plain[round].hashes.size(); ++i) {
            ASSERT_EQ(plain[round].hashes[i], fast[round].hashes[i])
                << "round " << round + 1 << ", frame " << i + 1 << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FastSurfaceTest,
                         testing::Values(SceneCase{"OpaqueGround", false, false, 100, false},
                                         SceneCase{"GroundWithHoles", true, false, 0, false},
                                         SceneCase{"SpritesOnly", false, true, 0, false},
                                         SceneCase{"OpaqueGroundPrepared", false, false, 100, true},
                                         SceneCase{"GroundWithHolesPrepared", true, false, 0, true},
                                         SceneCase{"SpritesOnlyPrepared", false, true, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The scenery prepared at start-up shows in the first frame that draws it
// into the next field surface without being rendered there: that frame is
// served from the cache. The new surface is black until then, and the pixels
// are plain drawing's throughout, also when a sprite that stood still long
// enough to be cached moves off.
TEST_F(KitTest, PreparedSceneryServesTheNextFieldsFirstFrame) {
    WritePictures(folder_, false);
    auto run = [&](bool fast) {
        Stop();
        Start(fast);
        const Pictures p = LoadPictures(folder_);
        PrepareField(p);
        const int field = kit::MakeSurface(1280, 960, 0);
        kit::DrawImage(0, 0, p.ground, 0);
        kit::DrawImage(0, 0, field, 0);  // nothing drawn into it yet
        Screens screens{Screen()};
        EXPECT_EQ(At(screens[0], 100, 100), kit::kOpaqueBlack);
        for (int frame = 0; frame < 80; ++frame) {
            kit::SetDrawTarget(field);
            DrawScenery(p, false);
            const int heroX = frame < 40 ? 300 : 300 + 3 * frame;  // still, then walking
            kit::DrawImageCentered(heroX, 200, 1.0, 0.0, p.hero[0], 1, 0);
            kit::SetDrawTarget(kit::kBackBuffer);
            kit::DrawImage(-2 * frame, -frame, field, 0);
            if (fast && frame == 0) {
                EXPECT_EQ(sdl_->SurfaceOf(field)->CachedCopies(), 1u);  // the first one
            }
            screens.push_back(Screen());
        }
        if (fast) {
            EXPECT_EQ(sdl_->SurfaceOf(field)->CachedCommands(), 36u + 110u + 140u + 30u);
            EXPECT_TRUE(sdl_->SurfaceOf(field)->CacheCovers());
        }
        kit::DeleteImage(field);
        return screens;
    };
    ExpectSameScreens(run(false), run(true));
}

// Draws of a picture stay recorded after the game deletes it: the surface
// keeps what they point into, frame after frame, with new pictures loaded
// (and deleted) all the time, and shows what plain drawing shows.
TEST_F(KitTest, PicturesDeletedAfterDrawingStillShow) {
    WritePictures(folder_, false);
    for (int k = 0; k < 3; ++k) {
        WritePng(folder_.File("sprite" + std::to_string(k) + ".png"), 40, 40,
                 [&](int x, int y) { return Pattern(x, y, 20 + k, SpriteAlpha(x, y, 40)); });
    }
    auto run = [&](bool fast) {
        Stop();
        Start(fast);
        const Pictures p = LoadPictures(folder_);
        const int field = kit::MakeSurface(1280, 960, 0);
        Screens screens;
        for (int frame = 0; frame < 100; ++frame) {
            kit::SetDrawTarget(field);
            DrawScenery(p, false);
            const std::string sprite = "sprite" + std::to_string(frame % 3) + ".png";
            const int handle = kit::LoadImage(folder_.File(sprite).c_str(), 0);
            kit::DrawImage(200 + frame, 150, handle, 1);
            EXPECT_EQ(kit::DeleteImage(handle), 0);
            kit::SetDrawTarget(kit::kBackBuffer);
            kit::DrawImage(-frame, -frame, field, 0);
            screens.push_back(Screen());
        }
        return screens;
    };
    ExpectSameScreens(run(false), run(true));
}

// The cache is really used when the scenery covers the field.
TEST_F(KitTest, SteadySceneryIsCachedOnce) {
    WritePictures(folder_, false);
    const Pictures p = LoadPictures(folder_);
    const int field = kit::MakeSurface(1280, 960, 0);
    kit::Surface* surface = sdl_->SurfaceOf(field);
    ASSERT_NE(surface, nullptr);
    for (int frame = 0; frame < 40; ++frame) {
        kit::SetDrawTarget(field);
        DrawScenery(p, false);
        kit::DrawImageCentered(100 + frame, 100, 1.0, 0.0, p.hero[0], 1, 0);
        kit::SetDrawTarget(kit::kBackBuffer);
        kit::DrawImage(-frame, -frame, field, 0);
    }
    EXPECT_EQ(surface->CachedCommands(), 36u + 110u + 140u + 30u);
    EXPECT_TRUE(surface->CacheCovers());
}

}  // namespace
}  // namespace kittest
