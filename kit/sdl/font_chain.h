// Which font files draw text: the face the game asks for when it is
// installed, else the brush-script stand-in, else any Japanese font, then
// every other font that covers Japanese, so that a character missing from
// one font is taken from the next.
#pragma once

#include <string>
#include <vector>

namespace kit {

// The brush-script face that stands in for the game's Windows face, and
// the Debian package that brings it.
inline constexpr const char* kStandInFace = "衡山毛筆フォント行書";
// The Windows face the game's texts and their places were made for.
inline constexpr const char* kOriginalFace = "HGP行書体";
inline constexpr const char* kStandInPackage = "fonts-kouzan-mouhitsu";

struct FontFile {
    std::string path;
    int index = 0;                      // face index inside a collection
    std::vector<std::string> families;  // every name of the face
    bool japanese = false;              // fontconfig counts it as covering Japanese
    bool requested = false;             // the very face the game asked for
};

// The font files in the order they are tried; empty when fontconfig finds
// no font at all.
std::vector<FontFile> ResolveFontChain(const std::string& requestedFace);

// Frees what fontconfig keeps after ResolveFontChain (it starts again on
// the next call).
void ReleaseFontConfig();

}  // namespace kit
