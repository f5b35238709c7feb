// Bakes the glyphs of the game's texts, as the desktop draws them, into a
// glyph pack for the web page (kit/raster/glyph_pack.h).
//
//   bake_glyphs LIST OUT
//
// LIST (glyph_sets.py writes it) names the face the game asks for on its
// first line, "face NAME", resolved as the desktop resolves it; then one
// line per size: the size in pixels to the em, a space, and every character
// to bake at that size.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/raster/glyph_cache.h"
#include "kit/raster/glyph_pack.h"
#include "kit/sdl/font_chain_glyphs.h"

namespace {

struct SizeLine {
    int size = 0;
    std::vector<char32_t> characters;  // sorted, each once
};

bool ReadList(const char* path, std::string& face, std::vector<SizeLine>& lines,
              std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot read ") + path;
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line.rfind("face ", 0) != 0 || line.size() == 5) {
        error = std::string(path) + ":1: not \"face NAME\"";
        return false;
    }
    face = line.substr(5);
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) {
            continue;
        }
        const std::size_t space = line.find(' ');
        SizeLine sized;
        try {
            sized.size = std::stoi(line.substr(0, space));
        } catch (const std::exception&) {
            sized.size = 0;
        }
        if (space == std::string::npos || sized.size <= 0 ||
            sized.size > kit::GlyphCache::kMaxFontSize) {
            error = std::string(path) + ":" + std::to_string(number) +
                    ": not a size and its characters";
            return false;
        }
        for (const char* p = line.c_str() + space + 1; *p != '\0';) {
            sized.characters.push_back(kit::NextUtf8CodePoint(p));
        }
        std::sort(sized.characters.begin(), sized.characters.end());
        sized.characters.erase(std::unique(sized.characters.begin(), sized.characters.end()),
                               sized.characters.end());
        lines.push_back(std::move(sized));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_glyphs LIST OUT\n");
        return 2;
    }
    std::string face;
    std::vector<SizeLine> lines;
    std::string error;
    if (!ReadList(argv[1], face, lines, error)) {
        std::fprintf(stderr, "bake_glyphs: %s\n", error.c_str());
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "bake_glyphs: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    kit::FontChainGlyphs glyphs;
    glyphs.SetFace(face);
    if (!glyphs.HasFonts()) {
        std::fprintf(stderr, "bake_glyphs: no font for %s\n", face.c_str());
        return 1;
    }
    std::string body;
    int count = 0;
    int missing = 0;
    for (const SizeLine& sized : lines) {
        for (const char32_t cp : sized.characters) {
            kit::GlyphImage glyph;
            if (!glyphs.Render(sized.size, cp, glyph)) {
                std::fprintf(stderr, "bake_glyphs: no font has U+%04X\n",
                             static_cast<unsigned>(cp));
                ++missing;
                continue;
            }
            kit::AppendPackedGlyph(body, sized.size, cp, glyph);
            ++count;
        }
    }
    glyphs.Close();
    TTF_Quit();
    if (missing > 0) {
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << kit::EncodeGlyphPackHeader(count) << body;
    out.close();
    if (!out) {
        std::fprintf(stderr, "bake_glyphs: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%d glyphs, %zu bytes\n", count, body.size() + 12);
    return 0;
}
