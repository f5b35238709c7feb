#include "app/play_options.h"

#include <getopt.h>

namespace {

constexpr const char* kHelp =
    "Usage: doromoka [OPTION]...\n"
    "\n"
    "Punch passers-by, collect the coins that burst out of them, and take\n"
    "200000 yen in 90 seconds.\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "      --no-settings  neither read nor write the settings file\n"
    "\n"
    "Keyboard:\n"
    "  arrow keys  walk (two together walk diagonally)\n"
    "  Z           punch; hold it and let go for a charged punch\n"
    "  Z           advance the title, the story and the endings\n"
    "  Esc         pause, and resume (the game also pauses when its window\n"
    "              loses the focus)\n"
    "  Q           quit, in the pause screen\n"
    "  M           mute and unmute\n"
    "  - and +     turn the volume down and up (= and the keypad's - and +\n"
    "              work too)\n"
    "The arrow keys and Z count by their place on the keyboard: Z is the key\n"
    "left of X, whatever it reads (Y on a German keyboard, W on a French one;\n"
    "the pause screen names it). Esc, Q, M, - and + count by what they read.\n"
    "\n"
    "Gamepad (any number, plugged in at any time):\n"
    "  d-pad, left stick         walk\n"
    "  south and west buttons    as Z (A and X on an Xbox pad)\n"
    "  Start                     pause, and resume\n"
    "  Back                      quit, in the pause screen\n"
    "  shoulder buttons          volume down and up, in the pause screen\n"
    "SDL_GAMECONTROLLERCONFIG adds or changes pad mappings.\n"
    "\n"
    "Closing the window also quits.\n"
    "\n"
    "Settings:\n"
    "  The volume, mute, fullscreen and scale mode are kept in\n"
    "  $XDG_CONFIG_HOME/doromoka/settings.conf (or ~/.config/doromoka/settings.conf),\n"
    "  written only when one of them is changed. Options given here win.\n";

enum LongOnly { kVersion = 256, kNoSettings };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"no-settings", no_argument, nullptr, kNoSettings},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

const char* PlayHelpText() {
    return kHelp;
}

bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error) {
    opterr = 0;  // the messages are ours, one line each
    optind = 0;  // 0 also resets getopt's state, so parsing can be repeated
    int code = 0;
    while ((code = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
        switch (code) {
            case 'h':
                options.action = PlayOptions::Action::kHelp;
                break;
            case kVersion:
                options.action = PlayOptions::Action::kVersion;
                break;
            case kNoSettings:
                options.noSettings = true;
                break;
            case ':':
                error = std::string("option '") + argv[optind - 1] + "' needs a value";
                return false;
            default:
                error = std::string("unknown option '") + argv[optind - 1] + "'";
                return false;
        }
    }
    if (optind < argc) {
        error = std::string("unexpected argument '") + argv[optind] + "'";
        return false;
    }
    return true;
}
