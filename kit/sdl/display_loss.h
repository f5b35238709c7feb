// What happens when the X display goes away under a running game.
#pragma once

namespace kit {

// From now on a lost connection to the X display ends the process at once:
// one line on standard error and exit status 1. Xlib's own handler would
// call exit(), whose static destructors close the window through the dead
// connection, where SDL waits forever for a reply. Call before SDL starts
// its video, so that no moment of start-up is left to that handler.
void WatchDisplayConnection();

// Before a lost connection ends the process, `finish` runs (nullptr:
// nothing): work of other threads that must not be lost, such as files
// being written, is waited for there. It must not touch the display.
void FinishBeforeDisplayLossEnds(void (*finish)());

// Puts back the handler that was in effect before, once the window and
// SDL's video are closed.
void StopWatchingDisplayConnection();

}  // namespace kit
