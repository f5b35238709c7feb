// The game's own icon for the window (the hero's face, as the desktop entry
// shows it), built into the program so that no file has to be found.
#pragma once

#include <SDL.h>

namespace kit {

// Sets the icon of `window`; a window without it keeps the desktop's default.
void SetWindowIcon(SDL_Window* window);

}  // namespace kit
