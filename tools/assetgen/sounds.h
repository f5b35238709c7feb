#pragma once
#include <filesystem>

namespace assetgen {

// Synthesises and encodes every effect into `sound` and every piece of
// music into `bgm`.
bool WriteSounds(const std::filesystem::path& sound, const std::filesystem::path& bgm);

}  // namespace assetgen
