// Pads through XInput, which every Windows since 8 ships (xinput1_4.dll,
// else xinput9_1_0.dll), loaded when the window opens: up to four pads,
// plugged in or pulled out at any time, read once a pass. A pad holds keys
// of the keyboard's 256-entry state as the desktop's pads do: the d-pad and
// the left stick the arrow keys, the south (A) and west (X) buttons Z.
// Without XInput there are no pads, and nothing is said.
#pragma once

#include <array>
#include <functional>

#include "kit/comforts/player_commands.h"
#include "kit/comforts/score_board_view.h"
#include "kit/key_taps.h"

namespace kit {

class XInputPads {
  public:
    XInputPads() = default;
    XInputPads(const XInputPads&) = delete;
    XInputPads& operator=(const XInputPads&) = delete;
    ~XInputPads() { Stop(); }

    // Loads XInput; false when Windows has none.
    bool Start();
    void Stop();

    // Reads every pad, and tells `pressed` of each button gone down since
    // the last read: what it is to the player's commands (kOther for none)
    // and in the table of kept runs.
    void Poll(const std::function<void(PlayerInput, TableInput)>& pressed);
    // Sets keys[code] for every key that some pad holds (never clears one).
    void AddHeldKeys(char* keys) const;
    // Sets keys[code] for every key whose button went down since the last
    // call, even if it is up again, and forgets them.
    void AddTappedKeys(char* keys) { taps_.AddTo(keys); }
    // Forgets every tap (around a pause).
    void ForgetTaps() { taps_.Forget(); }
    int Count() const;

  private:
    struct Pad {
        bool connected = false;
        unsigned buttons = 0;
        int x = 0;  // the left stick, y downward
        int y = 0;
    };
    using GetStateFn = void (*)();  // XInputGetState, cast back when called

    void* library_ = nullptr;  // the XInput module
    GetStateFn getState_ = nullptr;
    std::array<Pad, 4> pads_{};
    int polls_ = 0;
    KeyTaps taps_;
};

}  // namespace kit
