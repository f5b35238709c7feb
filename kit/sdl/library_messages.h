// What SDL, SDL_mixer and ALSA would print on standard error by themselves
// about the sound device: ALSA's complaints about a missing card, SDL's log
// lines. The kit reports a failure itself, in one line with the library's
// reason (SDL_GetError, Mix_GetError), so their own printing is turned off
// through each library's hook for it: SDL's log output function and ALSA's
// error handler. Nothing else in the process is silenced.
#pragma once

namespace kit {

// Turns the libraries' own printing off; nests.
void HoldLibraryMessages();
// Puts back what was in effect before the matching HoldLibraryMessages.
void ReleaseLibraryMessages();

}  // namespace kit
