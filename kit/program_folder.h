// The folder the running program's file lies in, where an installed or
// unpacked copy finds its data beside it.
#pragma once

#include <filesystem>

namespace kit {

// Empty when the system does not say (under node, the program is node's).
std::filesystem::path ProgramFolder();

}  // namespace kit
