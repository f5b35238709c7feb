#include <windows.h>
// (after windows.h, whose types they use)
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>

#include "kit/roaming_folder.h"
#include "kit/utf8_path.h"

namespace kit {

std::string RoamingFolder(const char* subfolder) {
    namespace fs = std::filesystem;
    fs::path base;
    // The environment's first, as a player (or a test) may point it
    // elsewhere; read wide, since its name may hold any character.
    if (const wchar_t* named = _wgetenv(L"APPDATA"); named != nullptr && named[0] != L'\0') {
        base = fs::path(named);
    }
    if (!base.is_absolute()) {
        base.clear();
        PWSTR known = nullptr;
        if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) {
            base = fs::path(known);
        }
        CoTaskMemFree(known);
    }
    if (base.empty() || !base.is_absolute()) {
        return "";
    }
    return Utf8Of(base / PathFromUtf8(subfolder));
}

}  // namespace kit
