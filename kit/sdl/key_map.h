// SDL's keys and the DirectInput scan codes the game reads them by
// (kit/scan_codes.h).
#pragma once

#include <SDL.h>

#include "kit/scan_codes.h"

namespace kit {

// The SDL scancode of a DirectInput scan code 0..255, or
// SDL_SCANCODE_UNKNOWN for codes SDL has no key for.
SDL_Scancode SdlScancodeOf(int directInputCode);

// The DirectInput scan code of an SDL scancode, or -1 for a key the game's
// table has no code for.
int DirectInputCodeOf(SDL_Scancode scancode);

// What the key at `scancode` reads in the player's keyboard layout ("Y"
// for SDL_SCANCODE_Z on a German keyboard); `fallback` when SDL cannot tell.
const char* KeyLabelAt(SDL_Scancode scancode, const char* fallback);

// Fills keys[256] from SDL's keyboard state.
void ReadSdlKeys(char* keys);

}  // namespace kit
