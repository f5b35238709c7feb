// doromoka: the game in a window.
#include <cstdio>
#include <string>

#include "app/data_folder.h"
#include "app/play_options.h"
#include "app/program.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "doromoka: %s (try --help)\n", error.c_str());
        return 2;
    }
    switch (options.action) {
        case PlayOptions::Action::kHelp:
            std::fputs(PlayHelpText(), stdout);
            return 0;
        case PlayOptions::Action::kVersion:
            std::printf("doromoka %s\n", DOROMOKA_VERSION);
            return 0;
        case PlayOptions::Action::kPlay:
            break;
    }
    FindDataFolder();
    kit::SeedRandomFromClock();
    const auto backend = kit::MakeSdlBackend(kit::SdlOptions{.scale = options.scale,
                                                             .fullscreen = options.fullscreen,
                                                             .pixelPerfect = options.pixelPerfect});
    kit::UseBackend(backend.get());
    const int status = RunProgram();
    kit::UseBackend(nullptr);
    return status;
}
