#include "kit/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace kit {
namespace {

XIOErrorHandler previous = nullptr;
bool watching = false;
void (*finishing)() = nullptr;

// Xlib calls this when the connection breaks (the server died or closed
// it); it must not return. Nothing may touch the display afterwards, so the
// process ends here without running exit handlers or static destructors.
// Streams are flushed so that whatever the program wrote is kept.
[[noreturn]] int OnDisplayLost(Display*) {
    std::fputs("doromoka: lost the connection to the display\n", stderr);
    if (finishing != nullptr) {
        finishing();
    }
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

void WatchDisplayConnection() {
    if (watching) {
        return;
    }
    // SDL loads the same libX11 and turns on its thread support; it has to
    // be on before any other Xlib call, which the handler's is.
    XInitThreads();
    previous = XSetIOErrorHandler(OnDisplayLost);
    watching = true;
}

void FinishBeforeDisplayLossEnds(void (*finish)()) {
    finishing = finish;
}

void StopWatchingDisplayConnection() {
    if (!watching) {
        return;
    }
    XSetIOErrorHandler(previous);
    previous = nullptr;
    watching = false;
}

}  // namespace kit
