// The player's own commands (kit/comforts/player_commands.h) as SDL's
// events give them.
#pragma once

#include <SDL.h>

#include "kit/comforts/player_commands.h"

namespace kit {

// What an event is to the player's commands: keys by what they read in the
// player's layout, once per press (held keys repeating are none).
PlayerInput InputOf(const SDL_Event& event);

// The command an event gives, while paused or not.
inline PlayerCommand CommandOf(const SDL_Event& event, bool paused) {
    return CommandOf(InputOf(event), paused);
}

}  // namespace kit
