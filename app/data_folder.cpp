#include "app/data_folder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kit/kit.h"

namespace fs = std::filesystem;

namespace {

// A picture and a sound that every copy of the game's data has. A folder is
// the data folder only when its File/ holds them: an empty or partial File/
// (in the current directory, say) must not hide the installed game.
constexpr const char* kKnownFiles[] = {"File/Graph/coin.png", "File/Sound/BGM/RezededeTitle.mp3"};

bool HoldsData(const fs::path& folder) {
    for (const char* file : kKnownFiles) {
        std::error_code error;
        if (!fs::exists(folder / file, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void FindDataFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    const fs::path exe = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path candidates[] = {".", exe, exe / DOROMOKA_DATA_FROM_BIN, DOROMOKA_DATA_DIR};
    for (const fs::path& folder : candidates) {
        if (!folder.empty() && HoldsData(folder) && chdir(folder.c_str()) == 0) {
            return;
        }
    }
    // No folder holds the data: play from here. A partial File/ is used as it
    // is, and each file it lacks is named as it fails to load.
    if (fs::is_directory("File", error)) {
        return;
    }
    std::fprintf(stderr,
                 "doromoka: no File/ folder with the game's pictures and sounds in %s, %s or %s; "
                 "playing without them\n",
                 here.c_str(), exe.c_str(), DOROMOKA_DATA_DIR);
    // That line stands for every file: the loads that fail for want of one
    // say nothing more.
    kit::SetMissingFilesReported(false);
}
