// Gamepads through SDL's GameController API, so that SDL's controller
// database and SDL_GAMECONTROLLERCONFIG name the buttons: any number of
// pads, plugged in or pulled out at any time, each of them steering the
// hero. A pad holds keys of the keyboard's 256-entry state: the d-pad and
// the left stick the arrow keys, the south and west face buttons Z.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "kit/sdl/key_taps.h"

namespace kit {

// The stick is at rest until it leaves this radius (of 32767).
constexpr int kStickDeadZone = 8000;

struct StickKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;

    bool operator==(const StickKeys&) const = default;
};

// The arrow keys a stick at (x, y) holds (y grows downward): none inside
// the dead zone, else one of eight directions, each 45 degrees wide.
StickKeys StickDirection(int x, int y);

// What a kind of pad prints on the buttons the game uses.
struct PadButtonNames {
    const char* south;
    const char* west;
    const char* start;
    const char* back;
    const char* leftShoulder;
    const char* rightShoulder;
};
PadButtonNames ButtonNamesOf(SDL_GameControllerType type);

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
