#pragma once
// Reads a PNG file into 8-bit RGBA pixels, with libpng directly so the
// checks do not depend on the game's own loader.
#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
    bool ok = false;
    bool hasAlpha = false;  // the file itself stores an alpha channel
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
};

PngPixels ReadPng(const std::string& path);
