// The window's arithmetic and keys, without a display: its size at start,
// the picture's place and bars, the keys it keeps from the game, the frame
// pacing behind vsync, and the choice of renderer.
#include "kit/sdl/window_fit.h"

#include <fstream>

#include "kit/frame_pacer.h"
#include "kit/sdl/render_driver.h"
#include "kit/sdl/window.h"
#include "kit/sdl/window_keys.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

TEST(WindowFit, StartsAtTheLargestWholeMultipleThatFitsWithItsFrame) {
    struct Case {
        int usableW, usableH, scale;
    };
    const Case cases[] = {
        {1920, 1080, 2}, {1920, 1040, 2}, {3840, 2160, 4}, {2560, 1440, 2}, {1024, 768, 1},
        {1366, 768, 1},  {1280, 1024, 1}, {800, 600, 1},   {640, 480, 1},   {320, 200, 1},
        {0, 0, 1},       {7680, 4320, 8}, {1920, 1023, 1}, {1936, 1024, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::FittingScale(640, 480, c.usableW, c.usableH), c.scale)
            << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowFit, AScaleTooLargeForTheDisplayComesDownToTheLargestThatFits) {
    struct Case {
        int asked, usableW, usableH, scale;
    };
    const Case cases[] = {
        {3, 1920, 1080, 2},  // 1920x1440 would put the title bar above the display
        {2, 1920, 1080, 2}, {1, 1920, 1080, 1}, {16, 3840, 2160, 4},
        {4, 3840, 2160, 4}, {2, 1024, 768, 1},  {5, 640, 480, 1},
        {3, 0, 0, 1},       {0, 1920, 1080, 2}, {0, 1024, 768, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::StartingScale(c.asked, 640, 480, c.usableW, c.usableH), c.scale)
            << c.asked << " on " << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowFit, PlacesThePictureCentredWithItsAspect) {
    struct Case {
        int outW, outH;
        bool pixelPerfect;
        kit::Rect place;
    };
    const Case cases[] = {
        {640, 480, false, {0, 0, 640, 480}},
        {1280, 960, false, {0, 0, 1280, 960}},
        {1920, 1080, false, {240, 0, 1440, 1080}},
        {1920, 1080, true, {320, 60, 1280, 960}},
        {3840, 2160, false, {480, 0, 2880, 2160}},
        {3840, 2160, true, {640, 120, 2560, 1920}},
        {1, 1, false, {0, 0, 1, 1}},
        {1, 1, true, {0, 0, 1, 1}},
        {641, 481, false, {0, 0, 641, 480}},
        {641, 481, true, {0, 0, 640, 480}},
        {639, 479, true, {0, 0, 638, 479}},  // too small for whole multiples: fitted
        {3000, 2000, false, {167, 0, 2666, 2000}},
        {3000, 2000, true, {220, 40, 2560, 1920}},
        {100, 1000, false, {0, 462, 100, 75}},
        {1000, 3, false, {498, 0, 4, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::PlacePicture(640, 480, c.outW, c.outH, c.pixelPerfect), c.place)
            << c.outW << "x" << c.outH << (c.pixelPerfect ? " pixel-perfect" : "");
    }
}

// Any size a window may be given: the picture lies inside it, is never
// empty, keeps 4:3 to the pixel, and pixel-perfect is a whole multiple.
TEST(WindowFit, EveryOutputSizeGetsAnUndistortedPlaceInsideIt) {
    std::vector<int> sizes;
    for (int s = 1; s <= 40; ++s) {
        sizes.push_back(s);
    }
    for (int s = 470; s <= 490; ++s) {
        sizes.push_back(s);
    }
    for (int s = 630; s <= 650; ++s) {
        sizes.push_back(s);
    }
    for (int s : {959, 960, 961, 1079, 1080, 1281, 1919, 1920, 2160, 3000, 3840, 32767}) {
        sizes.push_back(s);
    }
    for (int w : sizes) {
        for (int h : sizes) {
            for (bool perfect : {false, true}) {
                const kit::Rect p = kit::PlacePicture(640, 480, w, h, perfect);
                ASSERT_TRUE(p.w >= 1 && p.h >= 1 && p.x >= 0 && p.y >= 0 && p.x + p.w <= w &&
                            p.y + p.h <= h)
                    << w << "x" << h;
                if (p.w >= 4 && p.h >= 3) {
                    // Off 4:3 by less than one pixel of either side.
                    ASSERT_LT(std::abs(static_cast<std::int64_t>(p.w) * 3 - p.h * 4LL), 4)
                        << w << "x" << h;
                }
                if (perfect && w >= 640 && h >= 480) {
                    ASSERT_TRUE(p.w % 640 == 0 && p.w / 640 == p.h / 480) << w << "x" << h;
                }
                // Centred to the pixel.
                ASSERT_LE(std::abs((w - p.w) - 2 * p.x), 1) << w << "x" << h;
                ASSERT_LE(std::abs((h - p.h) - 2 * p.y), 1) << w << "x" << h;
            }
        }
    }
}

TEST(WindowFit, BarsAndThePictureCoverTheOutputExactlyOnce) {
    for (auto [w, h] : {std::pair{640, 480},
                        {1920, 1080},
                        {641, 481},
                        {1, 1},
                        {3000, 2000},
                        {100, 1000},
                        {1500, 1000}}) {
        for (bool perfect : {false, true}) {
            const kit::Rect place = kit::PlacePicture(640, 480, w, h, perfect);
            kit::Rect bars[4];
            const int count = kit::BarsAround(place, w, h, bars);
            std::vector<int> covered(static_cast<std::size_t>(w) * h, 0);
            auto cover = [&](const kit::Rect& r) {
                for (int y = r.y; y < r.y + r.h; ++y) {
                    for (int x = r.x; x < r.x + r.w; ++x) {
                        ++covered[static_cast<std::size_t>(y) * w + x];
                    }
                }
            };
            cover(place);
            for (int k = 0; k < count; ++k) {
                cover(bars[k]);
            }
            EXPECT_EQ(std::count(covered.begin(), covered.end(), 1),
                      static_cast<std::ptrdiff_t>(covered.size()))
                << w << "x" << h;
        }
    }
}

TEST(WindowKeys, NameWhatTheyAskOfTheWindow) {
    using kit::WindowAction;
    struct Case {
        SDL_Scancode key;
        Uint16 mod;
        WindowAction action;
    };
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, WindowAction::kToggleFullscreen},
        {SDL_SCANCODE_F11, KMOD_LSHIFT, WindowAction::kToggleFullscreen},
        {SDL_SCANCODE_RETURN, KMOD_LALT, WindowAction::kToggleFullscreen},
        {SDL_SCANCODE_RETURN, KMOD_RALT, WindowAction::kToggleFullscreen},
        {SDL_SCANCODE_KP_ENTER, KMOD_LALT, WindowAction::kToggleFullscreen},
        {SDL_SCANCODE_RETURN, KMOD_NONE, WindowAction::kNone},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, WindowAction::kNone},
        {SDL_SCANCODE_F10, KMOD_NONE, WindowAction::kTogglePixelPerfect},
        {SDL_SCANCODE_Z, KMOD_LALT, WindowAction::kNone},
        {SDL_SCANCODE_F12, KMOD_NONE, WindowAction::kNone},
        {SDL_SCANCODE_LALT, KMOD_LALT, WindowAction::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::WindowActionOf(c.key, c.mod), c.action) << SDL_GetScancodeName(c.key);
    }
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// A key table with every key down, as the game would read it.
std::vector<char> AllDown() {
    return std::vector<char>(256, 1);
}

TEST(WindowKeys, ActWhenTheyGoDownAndStayOutOfTheGameUntilTheyComeUp) {
    kit::Window window;  // not open: only its pixel-perfect switch is seen
    kit::WindowKeys keys;
    constexpr int kF10 = 68;
    constexpr int kReturn = 28;

    EXPECT_TRUE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10), window));
    EXPECT_TRUE(window.PixelPerfect());
    // Held, it repeats without toggling again, and the game never sees it.
    EXPECT_TRUE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10, KMOD_NONE, 1), window));
    EXPECT_TRUE(window.PixelPerfect());
    auto table = AllDown();
    keys.Withhold(table.data());
    EXPECT_EQ(table[kF10], 0);
    EXPECT_EQ(table[44], 1);  // Z
    EXPECT_TRUE(keys.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F10), window));
    table = AllDown();
    keys.Withhold(table.data());
    EXPECT_EQ(table[kF10], 1);
    EXPECT_TRUE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10), window));
    EXPECT_FALSE(window.PixelPerfect());
    keys.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F10), window);

    // The Enter of Alt+Enter stays withheld until it comes up, even after Alt.
    EXPECT_TRUE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), window));
    table = AllDown();
    keys.Withhold(table.data());
    EXPECT_EQ(table[kReturn], 0);
    EXPECT_TRUE(keys.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN), window));
    table = AllDown();
    keys.Withhold(table.data());
    EXPECT_EQ(table[kReturn], 1);

    // Enter alone, Z and the arrows belong to the game.
    EXPECT_FALSE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN), window));
    EXPECT_FALSE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1), window));
    EXPECT_FALSE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), window));
    EXPECT_FALSE(keys.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_Z), window));
    EXPECT_FALSE(keys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, KMOD_LALT), window));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(keys.Handle(quit, window));
    table = AllDown();
    keys.Withhold(table.data());
    EXPECT_EQ(std::count(table.begin(), table.end(), 1), 256);
}

// Presents that come back at once (vsync ignored) are found out within a
// check's frames, and the pacer then paces by itself.
TEST(FramePacer, GivesUpVsyncThatDoesNotHoldThePresents) {
    kit::FramePacer pacer;
    pacer.FollowVsync(true);
    const auto start = kit::MonotonicNs();
    for (int k = 0; k <= kit::FramePacer::kVsyncCheckFrames; ++k) {
        pacer.AfterPresent();
    }
    EXPECT_FALSE(pacer.FollowsVsync());
    // Even while it looked, the frames were not much faster than 60 a second.
    EXPECT_GE(kit::MonotonicNs() - start,
              kit::FramePacer::kVsyncCheckFrames * kit::FramePacer::kFrameNs * 3 / 4 - 1000000);
}

TEST(FramePacer, KeepsFollowingVsyncThatHoldsThePresents) {
    kit::FramePacer pacer;
    pacer.FollowVsync(true);
    for (int k = 0; k <= 2 * kit::FramePacer::kVsyncCheckFrames; ++k) {
        kit::SleepUntilNs(kit::MonotonicNs() + kit::FramePacer::kFrameNs);  // the display's wait
        const auto before = kit::MonotonicNs();
        pacer.AfterPresent();
        // Behind vsync the pacer adds no wait of its own.
        EXPECT_LT(kit::MonotonicNs() - before, kit::FramePacer::kFrameNs / 2);
    }
    EXPECT_TRUE(pacer.FollowsVsync());
}

TEST(RenderDriver, AGpuIsFoundByItsRenderNode) {
    struct Case {
        std::vector<std::string> files;
        bool gpu;
    };
    const Case cases[] = {
        {{}, false},
        {{"card0"}, false},  // a display without 3D (simple framebuffers, 2D-only VMs)
        {{"card0", "renderD128"}, true},
        {{"card1", "renderD129", "by-path"}, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (const auto& name : c.files) {
            std::ofstream(folder.File(name)) << "";
        }
        EXPECT_EQ(kit::HasGpuRenderNode(folder.File("")), c.gpu) << c.files.size();
    }
    TempFolder empty;
    EXPECT_FALSE(kit::HasGpuRenderNode(empty.File("no-such-folder")));
}

}  // namespace
}  // namespace kittest
