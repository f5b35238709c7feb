// The keys the window keeps for itself: F11 and Alt+Enter toggle fullscreen,
// F10 toggles pixel-perfect scaling. Each acts when it goes down and stays
// out of the game's key table until it comes up again, so the game never
// sees it (not even the Enter of Alt+Enter).
#pragma once

#include <SDL.h>

#include <bitset>

namespace kit {

class Window;

enum class WindowAction { kNone, kToggleFullscreen, kTogglePixelPerfect };

// What a key going down with the modifiers `mod` asks of the window.
WindowAction WindowActionOf(SDL_Scancode key, Uint16 mod);

class WindowKeys {
  public:
    // Takes a key event that belongs to the window and acts on it; true
    // when the event was taken.
    bool Handle(const SDL_Event& event, Window& window);
    // Clears the keys taken by the window from a table of 256 keys by
    // DirectInput scan code.
    void Withhold(char* keys) const;
    // Forgets the keys held (the window was closed).
    void Reset() { held_.reset(); }

  private:
    std::bitset<SDL_NUM_SCANCODES> held_;
};

}  // namespace kit
