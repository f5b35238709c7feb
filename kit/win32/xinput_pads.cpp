/*
 * Loads XInputGetState from the first XInput library that has it and reads the four pad slots once
 * a pass: each new press becomes a tap and goes to the caller's callback as a command and a table
 * input, and held buttons and the left stick become game key bytes. Poll does nothing until Start
 * has found a library. Empty slots are asked about only on every kEmptySlotPolls-th poll, and a
 * slot whose read fails is reset to a blank Pad.
 */
#include "kit/win32/xinput_pads.h"

#include <windows.h>
// (after windows.h, whose types it uses)
#include <xinput.h>

#include "kit/comforts/pad_buttons.h"
#include "kit/scan_codes.h"

namespace kit {
namespace {

using XInputGetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

// A slot with no pad is looked at again only once in this many reads:
// asking XInput about an empty slot is slow on some systems.
constexpr int kEmptySlotPolls = 60;

// The key a button taps, or -1.
int KeyOfButton(unsigned button) {
    switch (button) {
        case XINPUT_GAMEPAD_A:
        case XINPUT_GAMEPAD_X:
            // A and X both tap Z.
            return dik::kZ;
        case XINPUT_GAMEPAD_DPAD_UP:
            return dik::kUp;
        case XINPUT_GAMEPAD_DPAD_DOWN:
            return dik::kDown;
        case XINPUT_GAMEPAD_DPAD_LEFT:
            return dik::kLeft;
        case XINPUT_GAMEPAD_DPAD_RIGHT:
            return dik::kRight;
        default:
            return -1;
    }
}

PlayerInput InputOfButton(unsigned button) {
    switch (button) {
        case XINPUT_GAMEPAD_START:
            return PlayerInput::kPadStart;
        case XINPUT_GAMEPAD_BACK:
            return PlayerInput::kPadBack;
        case XINPUT_GAMEPAD_LEFT_SHOULDER:
            return PlayerInput::kPadLeftShoulder;
        case XINPUT_GAMEPAD_RIGHT_SHOULDER:
            return PlayerInput::kPadRightShoulder;
        default:
            return PlayerInput::kOther;
    }
}

// What a button does in the table of kept runs, as the desktop's pads.
TableInput TableInputOfButton(unsigned button) {
    switch (button) {
        case XINPUT_GAMEPAD_DPAD_UP:
            return TableInput::kUp;
        case XINPUT_GAMEPAD_DPAD_DOWN:
            return TableInput::kDown;
        case XINPUT_GAMEPAD_A:
            return TableInput::kPick;
        case XINPUT_GAMEPAD_B:
        // B and Start both leave the table.
        case XINPUT_GAMEPAD_START:
            return TableInput::kBack;
        default:
            return TableInput::kOther;
    }
}

}  // namespace

bool XInputPads::Start() {
    // Already loaded: no second library is taken.
    if (library_ != nullptr) {
        return true;
    }
    // Tried in order; a library without the function is freed before the next is tried.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        HMODULE module = LoadLibraryW(name);
        if (module == nullptr) {
            continue;
        }
        const FARPROC found = GetProcAddress(module, "XInputGetState");
        if (found == nullptr) {
            FreeLibrary(module);
            continue;
        }
        library_ = module;
        getState_ = reinterpret_cast<GetStateFn>(found);
        // Reset so the first Poll asks every slot, empty or not.
        polls_ = 0;
        return true;
    }
    return false;
}

void XInputPads::Stop() {
    if (library_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(library_));
        library_ = nullptr;
        getState_ = nullptr;
    }
    // Forgets every slot's state and any taps not yet merged.
    pads_ = {};
    taps_.Forget();
}

void XInputPads::Poll(const std::function<void(PlayerInput, TableInput)>& pressed) {
    if (getState_ == nullptr) {
        return;
    }
    const auto getState = reinterpret_cast<XInputGetStateFn>(getState_);
    // Polls 0, 60, 120 and so on read empty slots; polls 1 to 59 skip them.
    const bool lookAtEmpty = polls_++ % kEmptySlotPolls == 0;
    for (DWORD slot = 0; slot < pads_.size(); ++slot) {
        Pad& pad = pads_[slot];
        if (!pad.connected && !lookAtEmpty) {
            continue;
        }
        XINPUT_STATE state{};
        if (getState(slot, &state) != ERROR_SUCCESS) {
            // A failed read means no pad there: the slot goes back to not connected, with no
            // buttons held.
            pad = Pad{};
            continue;
        }
        const unsigned buttons = state.Gamepad.wButtons;
        // A pad just found counts every held button as pressed; otherwise only those up last poll
        // count, e.g. 0x1000 before and 0x1001 now gives 0x0001.
        const unsigned down = pad.connected ? buttons & ~pad.buttons : buttons;
        pad.connected = true;
        pad.buttons = buttons;
        pad.x = state.Gamepad.sThumbLX;
        // Negated so that up is negative, e.g. a full push up (32767) gives -32767.
        pad.y = -static_cast<int>(state.Gamepad.sThumbLY);  // XInput's y grows upward
        // Walks all 16 bits from 0x0001 to 0x8000, calling back once per new press, in bit order.
        for (unsigned button = 1; button <= 0x8000u; button <<= 1) {
            if ((down & button) != 0) {
                taps_.Pressed(KeyOfButton(button));
                pressed(InputOfButton(button), TableInputOfButton(button));
            }
        }
    }
}

void XInputPads::AddHeldKeys(char* keys) const {
    for (const Pad& pad : pads_) {
        if (!pad.connected) {
            continue;
        }
        const StickKeys stick = StickDirection(pad.x, pad.y);
        const auto button = [&pad](unsigned b) { return (pad.buttons & b) != 0; };
        // Only sets bytes, never clears them, so keys held on the keyboard or another pad stay
        // down.
        const auto hold = [keys](int code, bool held) {
            if (held) {
                keys[code] = 1;
            }
        };
        hold(dik::kUp, stick.up || button(XINPUT_GAMEPAD_DPAD_UP));
        hold(dik::kDown, stick.down || button(XINPUT_GAMEPAD_DPAD_DOWN));
        hold(dik::kLeft, stick.left || button(XINPUT_GAMEPAD_DPAD_LEFT));
        hold(dik::kRight, stick.right || button(XINPUT_GAMEPAD_DPAD_RIGHT));
        // Either A or X holds Z, matching the taps.
        hold(dik::kZ, button(XINPUT_GAMEPAD_A) || button(XINPUT_GAMEPAD_X));
    }
}

int XInputPads::Count() const {
    int count = 0;
    for (const Pad& pad : pads_) {
        // Counts slots read as connected, so a pad in an empty slot counts only once a poll has
        // looked at it.
        count += pad.connected ? 1 : 0;
    }
    return count;
}

}  // namespace kit
