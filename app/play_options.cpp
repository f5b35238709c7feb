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
    "      --record FILE  record the session into FILE as a key script that\n"
    "                     doromoka-sim replays (refused if FILE exists)\n"
    "      --force        let --record replace an existing FILE\n"
    "      --replay FILE  play the key script in FILE (a recording) from its\n"
    "                     seed; the keyboard only watches\n"
    "      --trace FILE   write the state of every pass to FILE, as doromoka-sim\n"
    "                     --trace does (for tests and bug reports)\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Controls:\n"
    "  arrow keys  walk (two together walk diagonally)\n"
    "  Z           punch; hold it and let go for a charged punch\n"
    "  Z           advance the title, the story and the endings\n"
    "\n"
    "Close the window to quit.\n";

enum LongOnly { kVersion = 256, kRecord, kForce, kReplay, kTrace };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"record", required_argument, nullptr, kRecord},
    {"force", no_argument, nullptr, kForce},
    {"replay", required_argument, nullptr, kReplay},
    {"trace", required_argument, nullptr, kTrace},
    {nullptr, 0, nullptr, 0},
};

// The value of a file option, which may not be empty.
bool TakeFileName(const char* option, std::string& into, std::string& error) {
    if (*optarg == '\0') {
        error = std::string(option) + " needs a file name";
        return false;
    }
    into = optarg;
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
            case kRecord:
                if (!TakeFileName("--record", options.recordPath, error)) {
                    return false;
                }
                break;
            case kForce:
                options.force = true;
                break;
            case kReplay:
                if (!TakeFileName("--replay", options.replayPath, error)) {
                    return false;
                }
                break;
            case kTrace:
                if (!TakeFileName("--trace", options.tracePath, error)) {
                    return false;
                }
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
    if (options.force && options.recordPath.empty()) {
        error = "--force goes with --record FILE";
        return false;
    }
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = "--record and --replay do not go together";
        return false;
    }
    return true;
}
