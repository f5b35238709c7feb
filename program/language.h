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

// A language as a player may type it for --lang, written as a locale name:
// "EN" gives "en", "en-us" "en_US", "en_US.UTF-8" stays as it is.
std::string LanguageOptionAsLocale(std::string_view option);

// Reads an environment variable (nullptr when unset).
using EnvironmentLookup = std::function<const char*(const char*)>;

// The languages the player asks for, best first: `option` (--lang) when
// given (in any case, with '-' or '_'); else LANGUAGE, a colon-separated list; else the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty. The variables are read as they are: the
// locale they name need not be installed.
std::vector<std::string> WantedLanguages(const std::optional<std::string>& option,
                                         const EnvironmentLookup& environment);

// The desktop's rule: a player who names a language the game does not have
// (de, fr, ...) reads English better than Japanese, so `wanted` gets English
// after its own languages unless it names Japanese; nothing named (no
// locale, C, POSIX) stays Japanese.
std::vector<std::string> WithEnglishForOthers(std::vector<std::string> wanted);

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

// The languages the game has: its own, then those with a catalogue in
// `folders`, in alphabetical order, each once.
std::vector<std::string> AvailableLanguages(const std::vector<std::filesystem::path>& folders);

// The one line to say when --lang `option` named a language the game does
// not have, listing those it has and saying which one it plays in
// (`chosen`, the language SelectLanguage chose); empty when `chosen` is the
// one asked for.
std::string UnknownLanguageNotice(const std::string& option, const std::string& chosen,
                                  const std::vector<std::filesystem::path>& folders);
