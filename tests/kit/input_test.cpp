// Keys by DirectInput scan code, scripted keys, and the random source.
#include <random>

#include "kit/sdl/key_map.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Each DirectInput code the game uses must map to its SDL scancode, and codes outside 0 to 255 or
// without a key must map to unknown.
TEST(KeyMap, DirectInputCodesNameTheirKeys) {
    const std::pair<int, SDL_Scancode> keys[] = {
        {44, SDL_SCANCODE_Z},         {200, SDL_SCANCODE_UP},     {203, SDL_SCANCODE_LEFT},
        {205, SDL_SCANCODE_RIGHT},    {208, SDL_SCANCODE_DOWN},   {1, SDL_SCANCODE_ESCAPE},
        {28, SDL_SCANCODE_RETURN},    {57, SDL_SCANCODE_SPACE},   {30, SDL_SCANCODE_A},
        {2, SDL_SCANCODE_1},          {11, SDL_SCANCODE_0},       {59, SDL_SCANCODE_F1},
        {88, SDL_SCANCODE_F12},       {42, SDL_SCANCODE_LSHIFT},  {54, SDL_SCANCODE_RSHIFT},
        {29, SDL_SCANCODE_LCTRL},     {157, SDL_SCANCODE_RCTRL},  {156, SDL_SCANCODE_KP_ENTER},
        {199, SDL_SCANCODE_HOME},     {207, SDL_SCANCODE_END},    {201, SDL_SCANCODE_PAGEUP},
        {209, SDL_SCANCODE_PAGEDOWN}, {210, SDL_SCANCODE_INSERT}, {211, SDL_SCANCODE_DELETE},
        {71, SDL_SCANCODE_KP_7},      {82, SDL_SCANCODE_KP_0},    {0, SDL_SCANCODE_UNKNOWN},
        {255, SDL_SCANCODE_UNKNOWN},  {-1, SDL_SCANCODE_UNKNOWN}, {256, SDL_SCANCODE_UNKNOWN},
    };
    for (auto [code, scancode] : keys) {
        EXPECT_EQ(kit::SdlScancodeOf(code), scancode) << code;
    }
}

// Holds Z (44) and RIGHT (205) on every read and clears every other byte.
class ScriptedKeys : public kit::KeySource {
  public:
    void Read(char* keys) override {
        std::fill(keys, keys + 256, 0);
        keys[44] = 1;
        keys[205] = 1;
    }
};

TEST(Keys, ComeFromTheKeySourceWhenGiven) {
    ScriptedKeys source;
    kit::SdlOptions options;
    options.offscreen = true;
    options.keys = &source;
    auto backend = kit::MakeSdlBackend(options);
    kit::UseBackend(backend.get());
    ASSERT_EQ(kit::Init(), 0);
    char keys[256];
    // Filling with 9 makes any byte that ReadKeyboard leaves untouched show up, so the loop below
    // proves all 256 were written.
    std::fill(keys, keys + 256, 9);
    EXPECT_EQ(kit::ReadKeyboard(keys), 0);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(keys[k], k == 44 || k == 205 ? 1 : 0) << k;
    }
    kit::End();
    kit::UseBackend(nullptr);
}

TEST(Random, FollowsTheSeededGenerator) {
    kit::SeedRandom(1);
    // kit::Random(n) must equal the seeded generator's next draw modulo n + 1, which puts the
    // result in 0 through n.
    EXPECT_EQ(kit::Random(100), static_cast<int>(1791095845u % 101));
    std::mt19937 reference(1);
    // The reference generator skips its first draw because kit::Random(100) has already used it.
    reference();
    // n of 0 must always give 0; the cast to unsigned happens before adding 1.
    for (int n : {0, 1, 3, 99, 359, 2147483646}) {
        EXPECT_EQ(kit::Random(n), static_cast<int>(reference() % (static_cast<unsigned>(n) + 1)));
    }
    // Each call to Random adds exactly one to the call count.
    const auto calls = kit::RandomCallCount();
    kit::Random(5);
    EXPECT_EQ(kit::RandomCallCount(), calls + 1);
}

// Windowed: only where a display is available (e.g. under Xvfb).
TEST(Window, OpensCaptionedPresentsAndWaits) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no DISPLAY";
    }
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{});
    auto* sdl = dynamic_cast<kit::SdlBackend*>(backend.get());
    kit::UseBackend(backend.get());
    kit::SetWindowTitle("ドロモカ");
    kit::SetWindowed(1);
    ASSERT_EQ(kit::Init(), 0) << kit::LastError();
    EXPECT_EQ(sdl->GameWindow().Title(), "ドロモカ");
    const auto start = kit::MonotonicNs();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(kit::PresentFrame(), 0);
        EXPECT_EQ(kit::PumpMessages(), 0);
    }
    // Ten presents take at least nine frame times (the first one starts the count).
    EXPECT_GE(kit::MonotonicNs() - start, 9 * kit::FramePacer::kFrameNs - 1000000);
    const auto waitStart = kit::MonotonicNs();
    // Wait takes milliseconds, so 50 must last at least 50,000,000 ns.
    EXPECT_EQ(kit::Wait(50), 0);
    EXPECT_GE(kit::MonotonicNs() - waitStart, 50 * 1000000);
    // A close request is reported, and stays reported.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The short wait lets the pushed quit event arrive before it is pumped.
    kit::Wait(10);
    // A second pump must still report the close request, so later checks in the loop see it too.
    EXPECT_NE(kit::PumpMessages(), 0);
    EXPECT_NE(kit::PumpMessages(), 0);
    kit::End();
    kit::UseBackend(nullptr);
}

}  // namespace
}  // namespace kittest
