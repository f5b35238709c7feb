// doromoka: the game in a window.
#include <cstdio>
#include <cstring>

#include "app/data_folder.h"
#include "app/program.h"
#include "kit/kit.h"

namespace {

constexpr const char* kHelp =
    "Usage: doromoka [--help | --version]\n"
    "\n"
    "Punch passers-by, collect the coins that burst out of them, and take\n"
    "200000 yen in 90 seconds.\n"
    "\n"
    "Controls:\n"
    "  arrow keys  walk (two together walk diagonally)\n"
    "  Z           punch; hold it and let go for a charged punch\n"
    "  Z           advance the title, the story and the endings\n"
    "\n"
    "Close the window to quit.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("doromoka %s\n", DOROMOKA_VERSION);
            return 0;
        }
        const char* unexpected = argc == 2 ? argv[1] : argv[2];
        std::fprintf(stderr, "doromoka: unexpected argument '%s' (try --help)\n", unexpected);
        return 2;
    }
    FindDataFolder();
    kit::SeedRandomFromClock();
    return RunProgram();
}
