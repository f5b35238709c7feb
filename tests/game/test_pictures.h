// Every picture a round draws, written as plain test pictures under
// FOLDER/File/Graph: opaque ground, translucent-edged figures and effects.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/game/png_writer.h"

namespace testpictures {

// A sheet of cols x rows cells of w x h, each cell an opaque square inset by
// a quarter of the cell, its colour changing from cell to cell.
inline bool WriteSheet(const std::filesystem::path& path, int cols, int rows, int w, int h) {
    return testpng::Write(path.string(), cols * w, rows * h, [&](int x, int y) {
        const int cx = x % w, cy = y % h;
        const int cell = (y / h) * cols + x / w;
        const bool inside = cx >= w / 4 && cx < w - w / 4 && cy >= h / 4 && cy < h - h / 4;
        return inside ? 0xFF000000u | static_cast<std::uint32_t>(40 + 13 * cell) << 16 | 0x8040u
                      : 0u;
    });
}

inline bool WriteAll(const std::filesystem::path& folder) {
    const auto graph = folder / "File" / "Graph";
    std::filesystem::create_directories(graph);
    const bool ground =
        testpng::Write((graph / "vacant_land.png").string(), 240, 180, [](int x, int y) {
            return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 |
                   static_cast<std::uint32_t>(y) << 8;
        });
    return ground && WriteSheet(graph / "character_main.png", 4, 4, 64, 64) &&
           WriteSheet(graph / "wildcharacter.png", 4, 4, 64, 64) &&
           WriteSheet(graph / "GARIBO.png", 4, 4, 64, 64) &&
           WriteSheet(graph / "effect1.png", 10, 1, 128, 128) &&
           WriteSheet(graph / "coin.png", 16, 1, 32, 32) &&
           WriteSheet(graph / "fence.png", 6, 1, 32, 192) &&
           WriteSheet(graph / "clay pipe.png", 6, 1, 32, 32) &&
           WriteSheet(graph / "Green feild.png", 9, 1, 90, 90);
}

}  // namespace testpictures
