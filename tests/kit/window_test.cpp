// The real window, on a display (run under scripts/with-xvfb.sh): what it
// shows is the back buffer, scaled by nearest neighbour between black bars,
// at any window size and with whichever renderer SDL runs; it is shown as
// soon as it is drawn; and the window's keys act through the kit's events.
#include <random>

#include "kit/frame_pacer.h"
#include "kit/sdl/window_fit.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// The canvas pixel whose span holds the centre of output pixel `i` of
// `out`, and its neighbour when that centre lies within a sixteenth of a
// canvas pixel of their seam: renderers differ there (SDL's software
// stretch steps in 16.16 fixed point and drifts by up to out / 65536 of a
// pixel; OpenGL samples in floating point).
struct Pick {
    int index;
    int other;
};
Pick PickOf(int i, int out, int canvas) {
    const std::int64_t centre = (2LL * i + 1) * canvas;  // in units of 1 / (2 * out)
    const std::int64_t span = 2LL * out;
    const int index = static_cast<int>(centre / span);
    const std::int64_t into = centre % span;
    if (into * 16 < span && index > 0) {
        return Pick{index, index - 1};
    }
    if ((span - into) * 16 < span && index + 1 < canvas) {
        return Pick{index, index + 1};
    }
    return Pick{index, index};
}

// A windowed kit with the given options, its back buffer filled with
// pixels of every colour (opaque or not: the window ignores alpha).
class WindowedKit {
  public:
    explicit WindowedKit(const kit::SdlOptions& options) {
        backend_ = kit::MakeSdlBackend(options);
        sdl_ = dynamic_cast<kit::SdlBackend*>(backend_.get());
        kit::UseBackend(backend_.get());
        kit::SetWindowTitle("ドロモカ");
        started_ = kit::Init() == 0;
        if (started_) {
            std::mt19937 random(7);
            for (auto& pixel : sdl_->BackBuffer().pixels) {
                pixel = random();
            }
        }
    }
    ~WindowedKit() {
        kit::End();
        kit::UseBackend(nullptr);
    }
    bool Started() const { return started_; }
    kit::SdlBackend& Sdl() { return *sdl_; }
    kit::Window& Window() { return sdl_->GameWindow(); }

    // Resizes the window and waits until the renderer draws at that size.
    // Any size, even below the window's least (640 x 480), which only asks
    // the window manager: the picture must still be placed and scaled right
    // in whatever window the player ends up with.
    bool Resize(int w, int h) {
        SDL_SetWindowMinimumSize(Window().SdlWindow(), 1, 1);
        SDL_SetWindowSize(Window().SdlWindow(), w, h);
        for (int k = 0; k < 200; ++k) {
            kit::PumpMessages();
            int outW = 0;
            int outH = 0;
            SDL_GetRendererOutputSize(SDL_GetRenderer(Window().SdlWindow()), &outW, &outH);
            if (outW == w && outH == h) {
                return true;
            }
            SDL_Delay(10);
        }
        return false;
    }

    // The output as the window would show it, with its size.
    std::vector<std::uint32_t> Shown(int* w, int* h) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(Window().ReadComposed(&pixels, w, h)) << SDL_GetError();
        return pixels;
    }

    // The output once it shows the back buffer right, within a second of
    // frames: OpenGL under Mesa takes in its resized buffers at some present
    // after the X server has resized the window.
    std::vector<std::uint32_t> Settled(int* w, int* h) {
        std::vector<std::uint32_t> pixels = Shown(w, h);
        for (int k = 0; k < 60 && Mismatches(pixels, *w, *h) != 0; ++k) {
            kit::PresentFrame();
            pixels = Shown(w, h);
        }
        return pixels;
    }

    // Checks that the output shows the back buffer at Window().PicturePlace()
    // by nearest neighbour, with black all around; returns how many pixels
    // differ. Each output pixel's centre picks its canvas pixel; a centre
    // that falls exactly on the seam of two canvas pixels may pick either.
    std::int64_t Mismatches(const std::vector<std::uint32_t>& shown, int w, int h) {
        const kit::Rect place = Window().PicturePlace();
        const kit::PixelBuffer& back = sdl_->BackBuffer();
        std::int64_t wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t pixel = shown[static_cast<std::size_t>(y) * w + x] & kRgb;
                if (x < place.x || x >= place.x + place.w || y < place.y ||
                    y >= place.y + place.h) {
                    wrong += pixel != 0;
                    continue;
                }
                const Pick px = PickOf(x - place.x, place.w, back.width);
                const Pick py = PickOf(y - place.y, place.h, back.height);
                bool match = false;
                for (int sy : {py.index, py.other}) {
                    for (int sx : {px.index, px.other}) {
                        match = match || (back.Row(sy)[sx] & kRgb) == pixel;
                    }
                }
                wrong += !match;
            }
        }
        return wrong;
    }

  private:
    std::unique_ptr<kit::Backend> backend_;
    kit::SdlBackend* sdl_ = nullptr;
    bool started_ = false;
};

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

TEST(Window, OpensAtTheChosenMultipleOfThePicture) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no DISPLAY";
    }
    for (int scale : {1, 2, 3}) {
        WindowedKit kit({.scale = scale});
        ASSERT_TRUE(kit.Started()) << kit::LastError();
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(kit.Window().SdlWindow(), &w, &h);
        EXPECT_EQ(w, 640 * scale);
        EXPECT_EQ(h, 480 * scale);
        SDL_GetRendererOutputSize(SDL_GetRenderer(kit.Window().SdlWindow()), &w, &h);
        EXPECT_EQ(w, 640 * scale);
        EXPECT_EQ(h, 480 * scale);
    }
    // By default, the largest multiple that fits the display with its frame.
    SDL_Rect usable{};
    WindowedKit kit({});
    ASSERT_TRUE(kit.Started()) << kit::LastError();
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(kit.Window().SdlWindow(), &w, &h);
    EXPECT_EQ(w, 640 * kit::FittingScale(640, 480, usable.w, usable.h));
    EXPECT_EQ(h, 480 * kit::FittingScale(640, 480, usable.w, usable.h));
}

TEST(Window, AScaleLargerThanTheDisplayOpensAtTheLargestThatFitsAndSaysSo) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no DISPLAY";
    }
    SDL_Rect usable{};
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const int fitting = kit::FittingScale(640, 480, usable.w, usable.h);
    testing::internal::CaptureStderr();
    WindowedKit kit({.scale = fitting + 2});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(kit.Started()) << kit::LastError();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(kit.Window().SdlWindow(), &w, &h);
    EXPECT_EQ(w, 640 * fitting);
    EXPECT_EQ(h, 480 * fitting);
    // One line says so, once.
    const std::size_t line = said.find("does not fit the display");
    ASSERT_NE(line, std::string::npos) << said;
    EXPECT_EQ(said.find("does not fit", line + 1), std::string::npos) << said;
    EXPECT_NE(said.find("opening at " + std::to_string(fitting) + " times"), std::string::npos)
        << said;
}

// Whole multiples show every canvas pixel as a square block; other sizes
// pick the nearest pixel; the bars are black; nothing is stretched out of
// 4:3 however odd the window's size.
TEST(Window, ShowsTheBackBufferByNearestNeighbourAtAnySize) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no DISPLAY";
    }
    WindowedKit kit({.scale = 1});
    ASSERT_TRUE(kit.Started()) << kit::LastError();
    int w = 0;
    int h = 0;
    // The window asks never to be made smaller than the game's picture.
    SDL_GetWindowMinimumSize(kit.Window().SdlWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    std::vector<std::uint32_t> shown = kit.Shown(&w, &h);
    ASSERT_EQ(w, 640);
    EXPECT_EQ(kit.Mismatches(shown, w, h), 0);

    struct Case {
        int w, h;
        bool pixelPerfect;
        kit::Rect place;
    };
    const Case cases[] = {
        {1280, 960, false, {0, 0, 1280, 960}},
        {1500, 1000, true, {110, 20, 1280, 960}},
        {1500, 1000, false, {83, 0, 1333, 1000}},
        {641, 481, false, {0, 0, 641, 480}},
        {641, 481, true, {0, 0, 640, 480}},
        {3000, 2000, false, {167, 0, 2666, 2000}},
        {1, 1, false, {0, 0, 1, 1}},
        {123, 457, true, {0, 182, 123, 92}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.pixelPerfect ? " pixel-perfect" : ""));
        kit.Window().SetPixelPerfect(c.pixelPerfect);
        ASSERT_TRUE(kit.Resize(c.w, c.h));
        shown = kit.Shown(&w, &h);
        EXPECT_EQ(kit.Window().PicturePlace(), c.place);
        EXPECT_EQ(kit.Mismatches(shown, w, h), 0);
        EXPECT_EQ(kit::PresentFrame(), 0);
    }
    for (int scale : {2, 3}) {
        kit.Window().SetPixelPerfect(false);
        ASSERT_TRUE(kit.Resize(640 * scale, 480 * scale));
        shown = kit.Shown(&w, &h);
        EXPECT_EQ(kit.Mismatches(shown, w, h), 0) << scale;
    }
}

// The picture a pass draws is on its way to the screen before the kit
// waits for the next frame, not a frame later.
TEST(Window, PresentsThePictureBeforeWaitingForTheNextFrame) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no DISPLAY";
    }
    WindowedKit kit({.scale = 1});
    ASSERT_TRUE(kit.Started()) << kit::LastError();
    ASSERT_FALSE(kit.Window().Vsync());  // a virtual display has no refresh to follow
    EXPECT_EQ(kit::PresentFrame(), 0);
    // Presented right at the call, the rest of the frame being the wait (a
    // busy machine may spoil a frame or two, never most of them).
    int presentedFirst = 0;
    constexpr int kFrames = 10;
    for (int k = 0; k < kFrames; ++k) {
        SDL_Delay(4);  // the pass's own work
        const auto called = kit::MonotonicNs();
        EXPECT_EQ(kit::PresentFrame(), 0);
        const auto returned = kit::MonotonicNs();
        const auto presented = kit.Window().LastPresentNs();
        EXPECT_GE(presented, called);
        presentedFirst += presented - called < returned - presented;
    }
    EXPECT_GE(presentedFirst, kFrames * 2 / 3);
}

SDL_Event Key(Uint32 type, SDL_Scancode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = 0;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    event.key.keysym.mod = mod;
    return event;
}

TEST(Window, KeysF10AndF11ActThroughTheKitsEvents) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no DISPLAY";
    }
    WindowedKit kit({.scale = 1, .pixelPerfect = true});
    ASSERT_TRUE(kit.Started()) << kit::LastError();
    EXPECT_TRUE(kit.Window().PixelPerfect());
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event = Key(type, SDL_SCANCODE_F10);
        SDL_PushEvent(&event);
    }
    EXPECT_EQ(kit::PumpMessages(), 0);
    EXPECT_FALSE(kit.Window().PixelPerfect());
    // Fullscreen needs a window manager to say yes; what is asked is tried,
    // and the pointer hides only where the window did go fullscreen.
    SDL_Event f11 = Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    SDL_PushEvent(&f11);
    EXPECT_EQ(kit::PumpMessages(), 0);
    EXPECT_EQ(kit::PresentFrame(), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE, kit.Window().Fullscreen());
}

// The same window with each renderer SDL offers here: the same pixels at
// whole multiples, nearest neighbour at every size.
// Run apart (with the leak check off: Mesa's OpenGL driver is unloaded
// before the check, so its blocks cannot be told from the kit's).
TEST(WindowRenderers, ShowTheSamePixelsWhicheverRendererRuns) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no DISPLAY";
    }
    struct Size {
        int w, h;
        bool pixelPerfect;
        bool wholeMultiple;
    };
    const Size sizes[] = {{640, 480, false, true},    {1280, 960, false, true},
                          {1500, 1000, true, true},   {1920, 1080, true, true},
                          {1500, 1000, false, false}, {641, 481, false, false},
                          {320, 700, false, false}};
    std::vector<std::vector<std::uint32_t>> reference;
    int ran = 0;
    for (const char* driver : {"software", "opengl", "opengles2"}) {
        SCOPED_TRACE(driver);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        WindowedKit kit({.scale = 1});
        if (!kit.Started()) {
            std::printf("no %s renderer here: %s\n", driver, kit::LastError());
            continue;
        }
        ++ran;
        EXPECT_EQ(kit.Window().RendererName(), driver);
        for (std::size_t k = 0; k < std::size(sizes); ++k) {
            const Size& s = sizes[k];
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
            kit.Window().SetPixelPerfect(s.pixelPerfect);
            ASSERT_TRUE(kit.Resize(s.w, s.h));
            int w = 0;
            int h = 0;
            std::vector<std::uint32_t> shown = kit.Settled(&w, &h);
            for (auto& pixel : shown) {
                pixel &= kRgb;
            }
            EXPECT_EQ(kit.Mismatches(shown, w, h), 0);
            if (!s.wholeMultiple) {
                continue;  // a centre on a seam may go either way
            }
            if (reference.size() <= k) {
                reference.resize(k + 1);
            }
            if (reference[k].empty()) {
                reference[k] = shown;
            } else {
                EXPECT_TRUE(shown == reference[k]);
            }
        }
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    EXPECT_GE(ran, 1);
}

}  // namespace
}  // namespace kittest
