// Taps shorter than a frame: a key (or a pad's button) that goes down and
// up again between two reads of the keys still reaches the game, once. The
// events go through SDL's queue as the window's would; offscreen, the
// player's comforts read them.
#include "tests/kit/frame_loop_fixture.h"

namespace kittest {
namespace {

constexpr int kZ = 44;
constexpr int kRight = 205;

void PushKeyEvent(Uint32 type, SDL_Scancode scancode, int repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = static_cast<Uint8>(repeat);
    event.key.keysym.scancode = scancode;
    // Offscreen SDL has no keymap to ask: the keys the tests use.
    event.key.keysym.sym = scancode == SDL_SCANCODE_ESCAPE ? SDLK_ESCAPE
                           : scancode == SDL_SCANCODE_Z    ? SDLK_z
                                                           : SDLK_UNKNOWN;
    Push(event);
}

void PushTap(SDL_Scancode scancode) {
    PushKeyEvent(SDL_KEYDOWN, scancode);
    PushKeyEvent(SDL_KEYUP, scancode);
}

void PushButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
}

class TapTest : public FrameLoopTest {
  protected:
    // The kit as the game's window has it (the physical keyboard), offscreen.
    void StartPlaying() {
        kit::SdlOptions options;
        kit::ComfortOptions comfort;
        comfort.pauseWatcher = &watcher_;
        StartKit(options, &comfort);
    }
};

TEST_F(TapTest, AKeyDownAndUpBetweenTwoReadsIsSeenDownOnce) {
    StartPlaying();
    ASSERT_TRUE(Pass());
    PushTap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 1);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 0);
    // Two keys tapped together, and a key's autorepeat is no new tap.
    PushTap(SDL_SCANCODE_Z);
    PushTap(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 1);
    EXPECT_EQ(keyHold_[kRight], 1);
    PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z, 1);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 0);
}

TEST_F(TapTest, WithAKeyScriptNoTapJoinsIn) {
    class NoKeys : public kit::KeySource {
        void Read(char* keys) override { std::fill(keys, keys + 256, 0); }
    } none;
    kit::SdlOptions options;
    kit::ComfortOptions comfort;
    options.keys = &none;
    StartKit(options, &comfort);
    PushTap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 0);
}

TEST_F(TapTest, ATapAroundAPauseIsNoPress) {
    StartPlaying();
    ASSERT_TRUE(Pass());
    // Z tapped, then Esc before the next read: the pause comes first, and
    // what was pressed before it and during it makes no press after it.
    watcher_.onTick = [&](int tick) {
        if (tick == 0) {
            PushTap(SDL_SCANCODE_Z);
            PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
            PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        }
    };
    PushTap(SDL_SCANCODE_Z);
    PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Pass());
    EXPECT_GE(watcher_.ticks, 1);
    EXPECT_EQ(keyHold_[kZ], 0);
    EXPECT_EQ(keyHold_[1], 0);
    // After the pause a tap counts again.
    PushTap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 1);
}

TEST_F(TapTest, APadButtonDownAndUpBetweenTwoReadsIsSeenDownOnce) {
    StartPlaying();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "tapping pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    ASSERT_TRUE(Pass());  // the pad plugs in
    ASSERT_EQ(Comforts()->PadCount(), 1);

    const std::pair<SDL_GameControllerButton, int> taps[] = {
        {SDL_CONTROLLER_BUTTON_A, kZ},
        {SDL_CONTROLLER_BUTTON_X, kZ},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight},
    };
    for (auto [button, key] : taps) {
        PushButton(SDL_CONTROLLERBUTTONDOWN, id, button);
        PushButton(SDL_CONTROLLERBUTTONUP, id, button);
        ASSERT_TRUE(Pass());
        EXPECT_EQ(keyHold_[key], 1) << button;
        ASSERT_TRUE(Pass());
        EXPECT_EQ(keyHold_[key], 0) << button;
    }
    // A button of a pad that is not plugged in is nothing.
    PushButton(SDL_CONTROLLERBUTTONDOWN, id + 1000, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 0);

    SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(joystick);
}

}  // namespace
}  // namespace kittest
