// Gamepads through SDL's GameController API, so that SDL's controller
// database and SDL_GAMECONTROLLERCONFIG name the buttons: any number of
// pads, plugged in or pulled out at any time, each of them steering the
// hero. A pad holds keys of the keyboard's 256-entry state: the d-pad and
// the left stick the arrow keys, the south and west face buttons Z.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "kit/comforts/pad_buttons.h"
#include "kit/key_taps.h"

namespace kit {

// What a kind of SDL game controller prints on the buttons the game uses.
PadKind PadKindOf(SDL_GameControllerType type);
inline PadButtonNames ButtonNamesOf(SDL_GameControllerType type) {
    return ButtonNamesOf(PadKindOf(type));
}

class Gamepads {
  public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads() { Stop(); }

    // Starts SDL's game controller support; false with the reason when it
    // cannot. The pads already plugged in arrive as events, like new ones.
    bool Start(std::string* error);
    // Closes every pad.
    void Stop();

    // Opens a pad that was plugged in and closes one that was pulled out.
    void Handle(const SDL_Event& event);
    // Sets keys[code] for every key that some pad holds (never clears one).
    void AddHeldKeys(char* keys) const;
    // Sets keys[code] for every key whose button went down since the last
    // call, even if it is up again (a tap between two reads), and forgets them.
    void AddTappedKeys(char* keys) { taps_.AddTo(keys); }
    // Forgets every tap (around a pause).
    void ForgetTaps() { taps_.Forget(); }

    int Count() const { return static_cast<int>(pads_.size()); }
    // The kind of the pad whose button went down last, whose names the
    // player reads; before any button, the pad plugged in first (unknown
    // without pads).
    SDL_GameControllerType TypeInUse() const;

  private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
    };

    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);

    bool started_ = false;
    std::vector<Pad> pads_;
    SDL_JoystickID lastUsed_ = -1;
    KeyTaps taps_;
};

}  // namespace kit
