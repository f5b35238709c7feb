/*
 * Keeps the SDL game controllers that are open, keyed by joystick instance ID: device-added events
 * open a pad, removed events close it. Each read, AddHeldKeys ORs every pad's left stick, d-pad
 * and face buttons into the game's 256-entry key table by DirectInput code. Button-down events
 * also feed KeyTaps, so a press released between two reads still counts once. `lastUsed_` records
 * whose button went last, which TypeInUse turns into the button names shown. Handle does nothing
 * before Start or after Stop.
 */
#include "kit/sdl_comforts/gamepads.h"

#include <algorithm>

#include "kit/sdl/key_map.h"

namespace kit {
namespace {

// The key a button holds, or -1.
int KeyOfButton(Uint8 button) {
    // The south and west face buttons both punch; any other button maps to -1.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_X:
            return dik::kZ;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return dik::kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return dik::kDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return dik::kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return dik::kRight;
        default:
            return -1;
    }
}

}  // namespace

PadKind PadKindOf(SDL_GameControllerType type) {
    // Face buttons by place (SDL is told so at Start).
    switch (type) {
        case SDL_CONTROLLER_TYPE_PS3:
            return PadKind::kPlayStation3;
        case SDL_CONTROLLER_TYPE_PS4:
            return PadKind::kPlayStation4;
        case SDL_CONTROLLER_TYPE_PS5:
            return PadKind::kPlayStation5;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return PadKind::kNintendo;
        // Any other or unknown type is treated as an Xbox layout.
        default:
            return PadKind::kXbox;
    }
}

bool Gamepads::Start(std::string* error) {
    // A second Start while started is a no-op that reports success.
    if (started_) {
        return true;
    }
    // The face buttons by their place, whatever is printed on them.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The hint is set before the subsystem starts, so face buttons map by position.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        *error = SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

void Gamepads::Stop() {
    if (!started_) {
        return;
    }
    // Closes every pad before quitting the subsystem and forgets pending taps, so a later Start
    // begins with none.
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
    taps_.Forget();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void Gamepads::Handle(const SDL_Event& event) {
    if (!started_) {
        return;
    }
    // Added events carry a device index; removed events carry an instance ID, which is what
    // `pads_` is keyed by.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        Close(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        const SDL_JoystickID id = event.cbutton.which;
        // Only buttons of pads opened here make taps or change the pad in use.
        if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& pad) { return pad.id == id; })) {
            taps_.Pressed(KeyOfButton(event.cbutton.button));
            lastUsed_ = id;
        }
    }
}

void Gamepads::Open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known =
        std::any_of(pads_.begin(), pads_.end(), [&](const Pad& pad) { return pad.id == id; });
    // An invalid index yields a negative ID; a pad already open is not opened twice, since Start's
    // already-plugged pads also arrive as added events.
    if (id < 0 || known) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller != nullptr) {
        pads_.push_back(Pad{id, controller});
    }
}

void Gamepads::Close(SDL_JoystickID id) {
    auto found =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& pad) { return pad.id == id; });
    if (found != pads_.end()) {
        SDL_GameControllerClose(found->controller);
        // `lastUsed_` may still name the removed pad; TypeInUse then falls back to the first pad
        // left.
        pads_.erase(found);
    }
}

void Gamepads::AddHeldKeys(char* keys) const {
    for (const Pad& pad : pads_) {
        SDL_GameController* c = pad.controller;
        const StickKeys stick =
            StickDirection(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                           SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        auto button = [&](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        // Only sets keys, never clears, so the keyboard and every pad combine: a key is held when
        // any source holds it.
        auto hold = [&](int code, bool held) {
            if (held) {
                keys[code] = 1;
            }
        };
        hold(dik::kUp, stick.up || button(SDL_CONTROLLER_BUTTON_DPAD_UP));
        hold(dik::kDown, stick.down || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        hold(dik::kLeft, stick.left || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        hold(dik::kRight, stick.right || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
        hold(dik::kZ, button(SDL_CONTROLLER_BUTTON_A) || button(SDL_CONTROLLER_BUTTON_X));
    }
}

SDL_GameControllerType Gamepads::TypeInUse() const {
    if (pads_.empty()) {
        return SDL_CONTROLLER_TYPE_UNKNOWN;
    }
    auto used = std::find_if(pads_.begin(), pads_.end(),
                             [&](const Pad& pad) { return pad.id == lastUsed_; });
    // Without a match for `lastUsed_`, the earliest pad still plugged in names the buttons.
    return SDL_GameControllerGetType((used != pads_.end() ? *used : pads_.front()).controller);
}

}  // namespace kit
