// Where the game keeps its own files on Windows: %APPDATA%\doromoka, the
// folder Windows gives programs for what roams with the user (the desktop
// keeps them in its XDG folders, kit/xdg_paths.h).
#pragma once

#include <string>

namespace kit {

// `subfolder` (e.g. "doromoka\\runs") below %APPDATA% when that is an
// absolute path, else below the user's roaming application data folder as
// the shell knows it; "" when there is none. As UTF-8.
std::string RoamingFolder(const char* subfolder);

}  // namespace kit
