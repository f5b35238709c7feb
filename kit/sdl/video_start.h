// Starting SDL's video on the player's display.
#pragma once

#include <string>

namespace kit {

// Starts SDL's video and events subsystems on the display the environment
// names, with the lost-display handler in place; never on SDL's invisible
// "offscreen" driver unless SDL_VIDEODRIVER chooses it. An X server drops connections made while it
// resets itself (as it does when its last client leaves), so a display that
// fails is tried again a few times, about a second and a half in all, before
// `error` says why it cannot be had. Returns whether video started; on
// failure nothing is left started.
bool StartVideoOnDisplay(std::string* error);

// Stops what StartVideoOnDisplay started.
void StopVideoOnDisplay();

}  // namespace kit
