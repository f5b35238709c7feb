// Keyboard scan codes: the game reads keys by DirectInput scan code (the
// published table: Escape 1, Return 28, Z 44, Space 57, arrows 200/203/205/208),
// whichever backend reads the keyboard.
#pragma once

namespace kit::dik {

// The DirectInput scan codes the kit itself reads or sets.
constexpr int kReturn = 0x1C;
constexpr int kZ = 0x2C;
constexpr int kSpace = 0x39;
constexpr int kKeypadEnter = 0x9C;
constexpr int kUp = 0xC8;
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;

}  // namespace kit::dik
