#include "app/data_folder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasFiles(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "File", error);
}

}  // namespace

void FindDataFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (HasFiles(".")) {
        return;
    }
    const fs::path exe = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path candidates[] = {exe, exe / DOROMOKA_DATA_FROM_BIN, DOROMOKA_DATA_DIR};
    for (const fs::path& folder : candidates) {
        if (!folder.empty() && HasFiles(folder) && chdir(folder.c_str()) == 0) {
            return;
        }
    }
    std::fprintf(stderr,
                 "doromoka: no File/ folder in %s, %s or %s; playing without pictures and "
                 "sounds\n",
                 here.c_str(), exe.c_str(), DOROMOKA_DATA_DIR);
}
