#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's own language: its texts are written in it and need no catalogue.
inline constexpr const char* kGameLanguage = "ja";

// The languages a locale name stands for, most precise first:
// "en_US.UTF-8@euro" gives {"en_US", "en"}; "C", "POSIX" and "C.UTF-8"
// give none.
std::vector<std::string> LocaleLanguages(std::string_view locale);

// Reads an environment variable (nullptr when unset).
using EnvironmentLookup = std::function<const char*(const char*)>;

// The languages the player asks for, best first: `option` (--lang) when
// given; else LANGUAGE, a colon-separated list; else the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty. The variables are read as
// they are: the locale they name need not be installed.
std::vector<std::string> WantedLanguages(const std::optional<std::string>& option,
                                         const EnvironmentLookup& environment);

// Where compiled catalogues may lie, as locale folders
// (FOLDER/LANG/LC_MESSAGES/doromoka.mo): beside the program (the build
// tree), the program's ../share/locale (an installed tree moved elsewhere),
// and the folder the game is installed with.
std::vector<std::filesystem::path> CatalogueFolders();

// Goes through `wanted` in order and makes Tr use the catalogue of the first
// language that has one in `folders`; the game's own language, or no
// catalogue for any, leaves the game in Japanese. A catalogue that cannot be
// read is said in one line on standard error and passed over. Returns the
// language chosen.
std::string SelectLanguage(const std::vector<std::string>& wanted,
                           const std::vector<std::filesystem::path>& folders);
