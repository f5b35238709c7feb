// Gamepads through SDL's virtual joysticks (no device needed): what each
// pad holds in the 256 key bytes, pads coming and going, several at once,
// mappings from SDL_GAMECONTROLLERCONFIG; and the player's commands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/sdl_comforts/gamepads.h"
#include "kit/sdl_comforts/player_commands.h"

namespace kittest {
namespace {

// The keys a pad may hold, named as in key scripts.
std::string Held(const std::array<char, 256>& keys) {
    const std::pair<int, const char*> names[] = {
        {200, "UP"}, {208, "DOWN"}, {203, "LEFT"}, {205, "RIGHT"}, {44, "Z"}};
    std::string held;
    int count = 0;
    for (auto [code, name] : names) {
        if (keys[code] != 0) {
            held += (held.empty() ? "" : " ") + std::string(name);
            ++count;
        }
    }
    for (int k = 0; k < 256; ++k) {
        count -= keys[k] != 0;
    }
    return count == 0 ? held : held + " and others";
}

// A virtual game controller with every button and axis, as SDL describes one.
class VirtualPad {
  public:
    // A maker's USB vendor and product make SDL take it for that kind of pad.
    explicit VirtualPad(const char* name, Uint16 vendor = 0, Uint16 product = 0) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
        id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { Unplug(); }

    // The virtual joystick's button and axis numbers are the controller's.
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
    void Axis(int axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    }
    void Unplug() {
        if (joystick_ == nullptr) {
            return;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }

  private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

class Pads : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    void TearDown() override { pads_.Stop(); }

    void Start() {
        std::string error;
        ASSERT_TRUE(pads_.Start(&error)) << error;
    }
    // Lets SDL read the pads and hands the events to them, as the window does.
    std::array<char, 256> Keys() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            pads_.Handle(event);
        }
        std::array<char, 256> keys{};
        pads_.AddHeldKeys(keys.data());
        return keys;
    }

    kit::Gamepads pads_;
};

TEST_F(Pads, EachButtonHoldsItsKey) {
    VirtualPad pad("one pad");
    EXPECT_EQ(Held(Keys()), "");
    EXPECT_EQ(pads_.Count(), 1);
    const std::pair<SDL_GameControllerButton, const char*> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "UP"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DOWN"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "LEFT"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "RIGHT"},
        {SDL_CONTROLLER_BUTTON_A, "Z"},  // south
        {SDL_CONTROLLER_BUTTON_X, "Z"},  // west
        {SDL_CONTROLLER_BUTTON_B, ""},
        {SDL_CONTROLLER_BUTTON_Y, ""},
        {SDL_CONTROLLER_BUTTON_START, ""},
        {SDL_CONTROLLER_BUTTON_BACK, ""},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ""},
    };
    for (auto [button, held] : cases) {
        pad.Button(button, true);
        EXPECT_EQ(Held(Keys()), held) << SDL_GameControllerGetStringForButton(button);
        pad.Button(button, false);
        EXPECT_EQ(Held(Keys()), "") << SDL_GameControllerGetStringForButton(button);
    }
    // Two d-pad directions walk diagonally, with a punch on top.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Held(Keys()), "UP LEFT Z");
}

TEST_F(Pads, TheLeftStickWalksInEightDirectionsOutsideItsDeadZone) {
    VirtualPad pad("stick pad");
    Keys();
    struct Case {
        int x, y;
        const char* held;
    };
    const Case cases[] = {
        {0, 0, ""},
        {kit::kStickDeadZone - 1, 0, ""},
        {kit::kStickDeadZone, 0, "RIGHT"},
        {-kit::kStickDeadZone, 0, "LEFT"},
        {0, -kit::kStickDeadZone, "UP"},
        {0, 32767, "DOWN"},
        {5656, 5656, ""},  // just inside the dead zone, diagonally
        {5700, 5700, "DOWN RIGHT"},
        {-32768, -32768, "UP LEFT"},
        {32767, -13000, "RIGHT"},     // 21.6 degrees off the axis: still straight
        {32767, -14000, "UP RIGHT"},  // 23.1 degrees: diagonal
    };
    for (const Case& c : cases) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        EXPECT_EQ(Held(Keys()), c.held) << c.x << ", " << c.y;
    }
    // The right stick and the triggers walk nowhere.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(Held(Keys()), "");
}

TEST(StickDirection, SplitsTheCircleIntoEightEqualSectors) {
    // Around the circle just outside the dead zone, each direction holds
    // for 135 degrees (its own sector and half of each diagonal one).
    int held[4] = {};  // up, down, left, right
    const int steps = 3600;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * M_PI * (i + 0.5) / steps;
        const kit::StickKeys keys = kit::StickDirection(static_cast<int>(10000 * std::cos(angle)),
                                                        static_cast<int>(10000 * std::sin(angle)));
        held[0] += keys.up;
        held[1] += keys.down;
        held[2] += keys.left;
        held[3] += keys.right;
        EXPECT_FALSE(keys.up && keys.down);
        EXPECT_FALSE(keys.left && keys.right);
        EXPECT_TRUE(keys.up || keys.down || keys.left || keys.right);
    }
    for (int count : held) {
        EXPECT_NEAR(count, steps * 135 / 360, 2);
    }
}

TEST_F(Pads, APadPulledOutWhileHeldLetsItsKeysGo) {
    VirtualPad pad("pulled pad");
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(Held(Keys()), "LEFT Z");
    pad.Unplug();
    EXPECT_EQ(Held(Keys()), "");
    EXPECT_EQ(pads_.Count(), 0);
    // And one plugged in later plays at once.
    VirtualPad again("pulled pad");
    again.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(Held(Keys()), "DOWN");
    EXPECT_EQ(pads_.Count(), 1);
}

TEST_F(Pads, TwoPadsHoldTheirKeysTogether) {
    VirtualPad first("first pad");
    VirtualPad second("second pad");
    first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    second.Button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Held(Keys()), "LEFT Z");
    EXPECT_EQ(pads_.Count(), 2);
    // Either pad holding a key is enough; both letting go frees it.
    second.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(Held(Keys()), "LEFT Z");
    second.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(Held(Keys()), "Z");
    second.Unplug();
    EXPECT_EQ(Held(Keys()), "");
    EXPECT_EQ(pads_.Count(), 1);
}

TEST_F(Pads, KeysHeldOnTheKeyboardStayDown) {
    VirtualPad pad("quiet pad");
    Keys();
    std::array<char, 256> keys{};
    keys[44] = 1;
    keys[1] = 1;
    pads_.AddHeldKeys(keys.data());
    EXPECT_EQ(keys[44], 1);
    EXPECT_EQ(keys[1], 1);
}

// The GUID of the joystick at `index`, with the checksum of its name left
// out, as SDL's controller database writes GUIDs.
std::string DatabaseGuid(int index) {
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof text);
    std::string guid = text;
    guid.replace(4, 4, "0000");
    return guid;
}

TEST_F(Pads, SdlGameControllerConfigMakesAJoystickAPad) {
    // A joystick SDL knows nothing about is no pad.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const std::string guid = DatabaseGuid(index);
    Keys();
    EXPECT_EQ(pads_.Count(), 0);
    SDL_JoystickDetachVirtual(index);
    Keys();
    pads_.Stop();

    // Named in the variable, it is one, with the buttons it gives.
    const std::string mapping = guid + ",stick,a:b1,b:b0,x:b2,y:b3,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    Start();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(again, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(again);
    Keys();
    EXPECT_EQ(pads_.Count(), 1);
    SDL_JoystickSetVirtualButton(stick, 0, 1);  // B in this mapping
    EXPECT_EQ(Held(Keys()), "");
    SDL_JoystickSetVirtualButton(stick, 0, 0);
    SDL_JoystickSetVirtualButton(stick, 1, 1);  // A
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    EXPECT_EQ(Held(Keys()), "UP Z");
    SDL_JoystickDetachVirtual(again);
    SDL_JoystickClose(stick);
    EXPECT_EQ(Held(Keys()), "");
}

TEST_F(Pads, SdlGameControllerConfigRemapsAKnownPad) {
    std::string guid;
    {
        VirtualPad probe("remapped pad");
        guid = DatabaseGuid(0);
    }
    Keys();
    pads_.Stop();
    // Swaps the pad's first two buttons.
    const std::string mapping = guid +
                                ",remapped pad,a:b1,b:b0,x:b2,y:b3,back:b4,start:b6,"
                                "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    Start();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    VirtualPad pad("remapped pad");
    pad.Button(0, true);  // A without the mapping, B with it
    EXPECT_EQ(Held(Keys()), "");
    pad.Button(0, false);
    pad.Button(1, true);
    EXPECT_EQ(Held(Keys()), "Z");
}

TEST_F(Pads, TheNamesShownAreThoseOfThePadUsedLast) {
    EXPECT_EQ(pads_.TypeInUse(), SDL_CONTROLLER_TYPE_UNKNOWN);
    VirtualPad first("a pad of no known maker");
    VirtualPad sony("DualSense", 0x054c, 0x0ce6);
    Keys();
    const SDL_GameControllerType plain =
        pads_.TypeInUse();  // the first plugged in, before any button
    EXPECT_NE(plain, SDL_CONTROLLER_TYPE_PS5);
    sony.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Keys();
    EXPECT_EQ(pads_.TypeInUse(), SDL_CONTROLLER_TYPE_PS5);
    EXPECT_STREQ(kit::ButtonNamesOf(pads_.TypeInUse()).south, "×");
    sony.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    Keys();
    EXPECT_EQ(pads_.TypeInUse(), plain);
    // The pad used last pulled out: the first one left.
    sony.Button(SDL_CONTROLLER_BUTTON_A, true);
    Keys();
    sony.Unplug();
    Keys();
    EXPECT_EQ(pads_.TypeInUse(), plain);
}

TEST(PadButtonNames, FollowWhatEachKindOfPadPrints) {
    EXPECT_STREQ(kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_XBOXONE).south, "A");
    EXPECT_STREQ(kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_UNKNOWN).start, "START");
    EXPECT_STREQ(kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_PS4).south, "×");
    EXPECT_STREQ(kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_PS5).leftShoulder, "L1");
    // Nintendo prints B south and Y west.
    EXPECT_STREQ(kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO).south, "B");
    EXPECT_STREQ(kit::ButtonNamesOf(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO).west, "Y");
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event PadButton(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

TEST(PlayerCommands, ComeFromKeysButtonsAndTheWindow) {
    using C = kit::PlayerCommand;
    struct Case {
        const char* what;
        SDL_Event event;
        C playing;
        C paused;
    };
    const Case cases[] = {
        {"Esc", Key(SDLK_ESCAPE), C::kTogglePause, C::kTogglePause},
        {"Esc repeating", Key(SDLK_ESCAPE, true), C::kNone, C::kNone},
        {"Q", Key(SDLK_q), C::kNone, C::kQuit},
        {"M", Key(SDLK_m), C::kToggleMute, C::kToggleMute},
        {"minus", Key(SDLK_MINUS), C::kVolumeDown, C::kVolumeDown},
        {"keypad minus", Key(SDLK_KP_MINUS), C::kVolumeDown, C::kVolumeDown},
        {"plus", Key(SDLK_PLUS), C::kVolumeUp, C::kVolumeUp},
        {"equals", Key(SDLK_EQUALS), C::kVolumeUp, C::kVolumeUp},
        {"keypad plus", Key(SDLK_KP_PLUS), C::kVolumeUp, C::kVolumeUp},
        {"Z", Key(SDLK_z), C::kNone, C::kNone},
        {"P", Key(SDLK_p), C::kNone, C::kNone},
        {"Start", PadButton(SDL_CONTROLLER_BUTTON_START), C::kTogglePause, C::kTogglePause},
        {"Back", PadButton(SDL_CONTROLLER_BUTTON_BACK), C::kNone, C::kQuit},
        {"left shoulder", PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), C::kNone, C::kVolumeDown},
        {"right shoulder", PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), C::kNone, C::kVolumeUp},
        {"A", PadButton(SDL_CONTROLLER_BUTTON_A), C::kNone, C::kNone},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), C::kPause, C::kPause},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), C::kNone, C::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::CommandOf(c.event, false), c.playing) << c.what;
        EXPECT_EQ(kit::CommandOf(c.event, true), c.paused) << c.what << " while paused";
    }
}

}  // namespace
}  // namespace kittest
