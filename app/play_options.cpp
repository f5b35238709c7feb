#include "app/play_options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* kHelp =
    "Usage: doromoka [OPTION]...\n"
    "\n"
    "Punch passers-by, collect the coins that burst out of them, and take\n"
    "200000 yen in 90 seconds.\n"
    "\n"
    "Options:\n"
    "      --scale N        open the window at N times 640x480 (1 to 16); by\n"
    "                       default the largest that fits the screen\n"
    "      --fullscreen     start in fullscreen\n"
    "      --pixel-perfect  scale the picture by whole multiples only, so every\n"
    "                       pixel is the same size\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Controls:\n"
    "  arrow keys       walk (two together walk diagonally)\n"
    "  Z                punch; hold it and let go for a charged punch\n"
    "  Z                advance the title, the story and the endings\n"
    "  F11, Alt+Enter   fullscreen on or off\n"
    "  F10              pixel-perfect scaling on or off\n"
    "\n"
    "Close the window to quit.\n";

enum LongOnly { kVersion = 256, kScale, kFullscreen, kPixelPerfect };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"scale", required_argument, nullptr, kScale},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"pixel-perfect", no_argument, nullptr, kPixelPerfect},
    {nullptr, 0, nullptr, 0},
};

// A whole number from 1 to kMaxScale, nothing else.
bool ParseScale(const char* text, int& scale) {
    if (text[0] < '0' || text[0] > '9') {
        return false;  // strtol would also take a sign or leading blanks
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > kMaxScale) {
        return false;
    }
    scale = static_cast<int>(value);
    return true;
}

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
            case kScale:
                if (!ParseScale(optarg, options.scale)) {
                    error = std::string("--scale takes a whole number from 1 to ") +
                            std::to_string(kMaxScale) + ", not '" + optarg + "'";
                    return false;
                }
                break;
            case kFullscreen:
                options.fullscreen = true;
                break;
            case kPixelPerfect:
                options.pixelPerfect = true;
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
