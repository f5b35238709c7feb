/*
 * Finds the running program's folder: empty under Emscripten, the module path's parent on Windows,
 * the /proc/self/exe link's parent elsewhere; any failure gives an empty path.
 */
#include "kit/program_folder.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace kit {

std::filesystem::path ProgramFolder() {
#if defined(__EMSCRIPTEN__)
    return {};
#elif defined(_WIN32)
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        // A length that fills the whole buffer means the name was cut short, so the buffer doubles
        // and the call repeats.
        if (length < name.size()) {
            return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        }
        name.resize(name.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
#endif
}

}  // namespace kit
