// Keyboard scan codes: the game reads keys by DirectInput scan code (the
// published table: Escape 1, Return 28, Z 44, Space 57, arrows 200/203/205/208).
#pragma once

#include <SDL.h>

namespace kit {

// The DirectInput scan codes the kit itself reads or sets.
namespace dik {
constexpr int kReturn = 0x1C;
constexpr int kZ = 0x2C;
constexpr int kSpace = 0x39;
constexpr int kKeypadEnter = 0x9C;
constexpr int kUp = 0xC8;
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;
}  // namespace dik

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
