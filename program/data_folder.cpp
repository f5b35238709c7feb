#include "program/data_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/kit.h"
#include "kit/program_folder.h"
#include "kit/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// A picture and a sound that every copy of the game's data has. A folder
// found by location is the data folder only when its File/ holds them: a
// stray, empty or partial File/ must not hide the installed game.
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

#ifdef DOROMOKA_BUILD_TREE
// Whether `inner` lies in `outer` (both made canonical).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(inner, error);
    const fs::path b = fs::weakly_canonical(outer, error);
    if (error || b.empty()) {
        return false;
    }
    const auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}
#endif

// Makes `folder` the current directory; false when it cannot be.
bool ChangeFolder(const fs::path& folder) {
    std::error_code error;
    fs::current_path(folder, error);
    return !error;
}

bool HasFileFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "File", error);
}

// The folders that go with the program's location, most likely first.
std::vector<fs::path> FoldersByLocation(const fs::path& exe) {
    std::vector<fs::path> folders;
    if (!exe.empty()) {
        // An installed program: its data folder, wherever the tree was moved.
        folders.push_back(exe / DOROMOKA_DATA_FROM_BIN);
        folders.push_back(exe / DOROMOKA_DATA_FROM_TOOLS_BIN);
        // A program with File/ beside it (an unpacked copy).
        folders.push_back(exe);
    }
#ifdef DOROMOKA_BUILD_TREE
    // A program of a build tree: the source tree it was built from.
    if (exe.empty() || IsWithin(exe, DOROMOKA_BUILD_TREE)) {
        folders.push_back(DOROMOKA_SOURCE_TREE);
    }
#endif
#ifndef _WIN32
    // (A Windows copy is unpacked anywhere, never installed at a fixed place.)
    folders.push_back(DOROMOKA_DATA_DIR);
#endif
    return folders;
}

// Plays from `folder` even though its File/ lacks some or all of the data:
// each missing file is named as it fails to load, or, with no File/ at all,
// one line says so for all of them.
void PlayFromIncomplete(const fs::path& folder, const std::string& places) {
    if (!folder.empty() && ChangeFolder(folder) && HasFileFolder(".")) {
        return;
    }
    std::fprintf(stderr,
                 "doromoka: no File/ folder with the game's pictures and sounds in %s; "
                 "playing without them\n",
                 places.c_str());
    // That line stands for every file: the loads that fail for want of one
    // say nothing more.
    kit::SetMissingFilesReported(false);
}

}  // namespace

bool FindDataFolder(const std::string& given, std::string& error) {
    std::string named = given;
    std::string namedBy = "--data ";
    const char* environment = std::getenv("DOROMOKA_DATA");
    if (named.empty() && environment != nullptr && *environment != '\0') {
        named = environment;
        namedBy = "DOROMOKA_DATA=";
    }
    if (!named.empty()) {
        std::error_code status;
        if (!fs::is_directory(kit::PathFromUtf8(named), status)) {
            error = namedBy + named + ": no such folder";
            return false;
        }
        PlayFromIncomplete(kit::PathFromUtf8(named), named);
        return true;
    }

    // (The runner built for node has no location of its own, and lives in
    // its build tree alone.)
    const fs::path exe = kit::ProgramFolder();
    const std::vector<fs::path> folders = FoldersByLocation(exe);
    for (const fs::path& folder : folders) {
        if (HoldsData(folder) && ChangeFolder(folder)) {
            return true;
        }
    }
    // None holds all the data: the first with a File/ serves as it is.
    std::string places;
    for (const fs::path& folder : folders) {
        if (HasFileFolder(folder)) {
            PlayFromIncomplete(folder, kit::Utf8Of(folder.lexically_normal()));
            return true;
        }
        const std::string place = kit::Utf8Of(folder.lexically_normal());
        if (places.find(place) == std::string::npos) {
            places += (places.empty() ? "" : ", ") + place;
        }
    }
    // No File/ anywhere: the program's own folder (which has none) is the
    // current directory, so that a File/ here is not read after all.
    PlayFromIncomplete(exe.empty() ? fs::path("/") : exe, places + " (--data DIR names another)");
    return true;
}
