// The yardstick for what a frame of the game costs in a window: the same
// kit, window and pacing as the game, but each frame only clears the
// 640 x 480 picture and presents it. Runs until its window is closed.
//
//   bare_present [--scale N] [--fullscreen] [--pixel-perfect]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    kit::SdlOptions options;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--scale") == 0 && k + 1 < argc) {
            options.scale = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--fullscreen") == 0) {
            options.fullscreen = true;
        } else if (std::strcmp(argv[k], "--pixel-perfect") == 0) {
            options.pixelPerfect = true;
        } else {
            std::fprintf(stderr,
                         "usage: bare_present [--scale N] [--fullscreen] [--pixel-perfect]\n");
            return 2;
        }
    }
    const auto backend = kit::MakeSdlBackend(options);
    kit::UseBackend(backend.get());
    kit::SetWindowTitle("bare_present");
    if (kit::Init() != 0) {
        std::fprintf(stderr, "bare_present: %s\n", kit::LastError());
        return 1;
    }
    while (kit::PresentFrame() == 0 && kit::PumpMessages() == 0) {
        kit::ClearTarget();
    }
    kit::End();
    kit::UseBackend(nullptr);
    return 0;
}
