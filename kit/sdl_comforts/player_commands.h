// The player's own commands, apart from the game's keys: pause, quit and
// the volume, from the keyboard, a pad or the window.
#pragma once

#include <SDL.h>

namespace kit {

enum class PlayerCommand {
    kNone,
    kTogglePause,       // Esc or a pad's Start
    kPause,             // the window lost the focus
    kQuit,              // Q or a pad's Back, in the pause screen
    kVolumeDown,        // minus; a pad's left shoulder in the pause screen
    kVolumeUp,          // plus; a pad's right shoulder in the pause screen
    kToggleMute,        // M
    kToggleHudOutline,  // O: the round's clock, money and banners outlined or not
};

// The command an event gives, while paused or not. Keys count by what they
// read in the player's layout (Q is the key that reads Q), once per press:
// held keys repeating do nothing.
PlayerCommand CommandOf(const SDL_Event& event, bool paused);

}  // namespace kit
