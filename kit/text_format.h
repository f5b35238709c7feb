// printf for the texts the game draws, with one addition: the ' flag groups
// the digits of an integer in threes with commas ("%'d" of 123400 gives
// "123,400") whatever the C library's locale, so that a translation can
// write its numbers as its language does while the game's own texts keep
// theirs. Nothing is allocated: the HUD is drawn with it every frame.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace kit {

// As vsnprintf: writes at most size - 1 characters and a NUL into out
// (size > 0). %n writes nothing.
void FormatText(char* out, std::size_t size, const char* format, std::va_list args);
// The same with the values given as they come (as snprintf).
void FormatTextWith(char* out, std::size_t size, const char* format, ...);

}  // namespace kit
