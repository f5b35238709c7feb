// doromoka: the game in a window.
#include <cstdio>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "app/play_options.h"
#include "app/program.h"
#include "app/settings.h"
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

    // The player's settings, found before the program moves into its data
    // folder. Options of the command line would override them here.
    const std::string settingsPath = options.noSettings ? "" : SettingsPath();
    const kit::PlayerSettings stored =
        settingsPath.empty() ? kit::PlayerSettings{} : LoadSettings(settingsPath);
    const kit::PlayerSettings inUse = stored;
    SettingsKeeper keeper(settingsPath, stored, inUse);

    FindDataFolder();
    kit::SeedRandomFromClock();

    kit::SdlOptions window;
    window.playerControls = true;
    window.settings = inUse;
    window.settingsListener = settingsPath.empty() ? nullptr : &keeper;
    const std::unique_ptr<kit::Backend> backend = kit::MakeSdlBackend(window);
    kit::UseBackend(backend.get());
    const int status = RunProgram();
    kit::UseBackend(nullptr);
    return status;
}
