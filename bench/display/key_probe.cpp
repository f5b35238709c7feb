// The game's frame loop with nothing else in it, for timing key to screen:
// black while Z is up, a picture while it is down. It uses nothing but the
// kit's operations, so it builds against the kit of any earlier commit too.
// Runs from the source folder (it shows File/Graph/rogo.png) until its
// window is closed.
#include <cstdio>

#include "kit/kit.h"

int main() {
    kit::SetWindowTitle("key_probe");
    kit::SetScreenMode(640, 480, 16, 60);
    kit::SetWindowed(1);
    if (kit::Init() != 0) {
        std::fprintf(stderr, "key_probe: %s\n", kit::LastError());
        return 1;
    }
    const int picture = kit::LoadImage("File/Graph/rogo.png", 0);
    char keys[256] = {};
    while (kit::PresentFrame() == 0 && kit::PumpMessages() == 0) {
        kit::ClearTarget();
        kit::ReadKeyboard(keys);
        if (keys[44] != 0) {
            kit::DrawImageCentered(320, 240, 4.0, 0.0, picture, 1, 0);
        }
    }
    kit::End();
    return 0;
}
