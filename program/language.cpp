/*
 * Turns the --lang option or the locale variables into an ordered list of language names, then
 * picks the first one that has a readable catalogue and hands it to Tr. WantedLanguages and
 * UnknownLanguageNotice rely on LocaleLanguages to split names. WithEnglishForOthers appends
 * English to the list. SelectLanguage and AvailableLanguages search the folders that
 * CatalogueFolders gives. The loaded catalogue lives in one file-level object, so each
 * SelectLanguage call first detaches Tr and then reloads that same object.
 */
#include "program/language.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "common/message_catalogue.h"
#include "common/tr.h"
#include "kit/program_folder.h"
#include "kit/text_format.h"
#include "kit/utf8_path.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDomain = "doromoka";

// The catalogue Tr reads, kept for the whole run.
MessageCatalogue chosenCatalogue;

// Both names mean no translation: LocaleLanguages returns nothing for them, which leaves the game
// in Japanese.
bool IsCLocale(std::string_view name) {
    return name == "C" || name == "POSIX";
}

// Only letters, digits, '_', '-' and '@' name a language, so a name can
// never lead out of a locale folder.
bool PlainName(std::string_view name) {
    // An empty name passes, so an absent modifier needs no special case.
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-' && c != '@') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> LocaleLanguages(std::string_view locale) {
    // language[_territory][.codeset][@modifier]: the codeset tells nothing
    // about the language, the modifier is tried first ("sr@latin").
    std::string_view modifier;
    // The modifier is cut off before the codeset, because it comes last. For example,
    // "sr_RS.UTF-8@latin" gives the modifier "@latin" and, once the dot is cut, the locale
    // "sr_RS".
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
        locale = locale.substr(0, dot);
    }
    // "C.UTF-8" is reduced to "C" here and yields nothing. So does a name with any other
    // character, such as '/'.
    if (locale.empty() || IsCLocale(locale) || !PlainName(locale) || !PlainName(modifier)) {
        return {};
    }
    // With the modifier first, then without it, as gettext looks: a
    // modifier that only names a currency ("en_IE@euro") still reads English.
    std::vector<std::string> languages;
    // For "sr_RS" with "@latin", the list is sr_RS@latin, sr@latin, sr_RS, sr. Without an
    // underscore, only the whole name is added, with and without the modifier.
    const auto underscore = locale.find('_');
    const auto add = [&](std::string_view suffix) {
        languages.push_back(std::string(locale) + std::string(suffix));
        if (underscore != std::string_view::npos) {
            languages.push_back(std::string(locale.substr(0, underscore)) + std::string(suffix));
        }
    };
    if (!modifier.empty()) {
        add(modifier);
    }
    add({});
    return languages;
}

std::string LanguageOptionAsLocale(std::string_view option) {
    // The language in small letters, the territory in capitals; the codeset
    // and the modifier as they are.
    std::string locale(option);
    // npos is the largest size_t, so min picks whichever of '.' and '@' comes first, or npos when
    // neither appears. The loop is then also bounded by the size.
    const std::size_t tail = std::min(locale.find('.'), locale.find('@'));
    bool territory = false;
    for (std::size_t i = 0; i < std::min(tail, locale.size()); ++i) {
        char& c = locale[i];
        // Both '-' and '_' start the territory, and every letter after it is raised. For example,
        // "EN-us.utf8" gives "en_US.utf8".
        if (c == '-' || c == '_') {
            c = '_';
            territory = true;
        } else if (territory && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!territory && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return locale;
}

std::vector<std::string> WantedLanguages(const std::optional<std::string>& option,
                                         const EnvironmentLookup& environment) {
    // An option ends the search even when it yields nothing usable; the environment is then not
    // read.
    if (option) {
        return LocaleLanguages(LanguageOptionAsLocale(*option));
    }
    std::vector<std::string> wanted;
    const char* list = environment("LANGUAGE");
    // Each colon-separated entry expands on its own, so "de_AT:fr" gives de_AT, de, fr. An empty
    // entry adds nothing. Once LANGUAGE is set and not empty, the LC_ and LANG variables are never
    // read, even if it yields no language.
    if (list != nullptr && *list != '\0') {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            for (std::string& language : LocaleLanguages(rest.substr(0, colon))) {
                wanted.push_back(std::move(language));
            }
            // With no colon left, or after a trailing colon, rest becomes empty and the loop ends.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return wanted;
    }
    // Only the first variable that is set and not empty counts; when it names C, no later variable
    // is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') {
            return LocaleLanguages(value);
        }
    }
    return wanted;
}

std::vector<std::string> WithEnglishForOthers(std::vector<std::string> wanted) {
    // The game's language counts whether bare or with a territory, such as ja_JP.
    const bool japanese =
        std::any_of(wanted.begin(), wanted.end(), [](const std::string& language) {
            return language == kGameLanguage ||
                   language.starts_with(std::string(kGameLanguage) + "_");
        });
    // An empty list stays empty, so a player with no locale keeps Japanese. For example, {de_DE,
    // de} becomes {de_DE, de, en}.
    if (!wanted.empty() && !japanese) {
        wanted.emplace_back("en");
    }
    return wanted;
}

std::vector<fs::path> CatalogueFolders() {
    std::vector<fs::path> folders;
    const fs::path exe = kit::ProgramFolder();
    // With no known program folder, only the configured install folder is searched.
    if (!exe.empty()) {
        folders.push_back(exe / "locale");
        folders.push_back(exe / ".." / "share" / "locale");
    }
    folders.emplace_back(DOROMOKA_LOCALE_DIR);
    return folders;
}

std::string SelectLanguage(const std::vector<std::string>& wanted,
                           const std::vector<fs::path>& folders) {
    // Detaches any earlier catalogue first, so every Japanese result below leaves Tr with none.
    UseCatalogue(nullptr);
    for (const std::string& language : wanted) {
        // Reaching the game's language stops the search, even if a later language has a catalogue:
        // {ja, en} gives ja.
        if (language == kGameLanguage || language.starts_with(std::string(kGameLanguage) + "_")) {
            return kGameLanguage;
        }
        for (const fs::path& folder : folders) {
            const fs::path path =
                folder / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
            std::error_code missing;
            // A missing file, or an error while checking for it, moves on to the next folder.
            if (!fs::exists(path, missing)) {
                continue;
            }
            std::string error;
            const std::string name = kit::Utf8Of(path);
            // A failed load is passed over for the next folder, then for the next language. Tr is
            // pointed at the object only after a successful load.
            if (!chosenCatalogue.Load(name, error)) {
                std::fprintf(stderr, "doromoka: cannot read the catalogue %s: %s\n", name.c_str(),
                             error.c_str());
                continue;
            }
            // Such a catalogue is still used; the mismatched count is only reported.
            if (chosenCatalogue.FormatsLeftOut() > 0) {
                std::fprintf(stderr,
                             "doromoka: %s: %d translations do not take their message's "
                             "values and are shown in Japanese\n",
                             name.c_str(), chosenCatalogue.FormatsLeftOut());
            }
            UseCatalogue(&chosenCatalogue);
            return language;
        }
    }
    // Nothing matched: Tr keeps no catalogue and the game stays in Japanese.
    return kGameLanguage;
}

std::vector<std::string> AvailableLanguages(const std::vector<fs::path>& folders) {
    std::vector<std::string> found;
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A missing or unreadable folder sets error and is skipped, and an error partway through
        // ends that folder's listing.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            std::error_code missing;
            // Only a plain name with a regular catalogue file counts, for example a folder "de"
            // holding LC_MESSAGES/doromoka.mo.
            if (PlainName(name) &&
                fs::is_regular_file(it->path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo"),
                                    missing)) {
                found.push_back(name);
            }
        }
    }
    // Sorting before unique drops names found in several folders. The game's language is then
    // removed and put first, so it appears once even if it has a catalogue of its own.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::erase(found, std::string(kGameLanguage));
    found.insert(found.begin(), kGameLanguage);
    return found;
}

std::string UnknownLanguageNotice(const std::string& option, const std::string& chosen,
                                  const std::vector<fs::path>& folders) {
    const std::vector<std::string> asked = LocaleLanguages(LanguageOptionAsLocale(option));
    // No notice when the chosen language is one of those asked for, or when the option names the
    // game's language (ja, ja_JP). "--lang de" with "en" chosen does get a notice.
    if (std::find(asked.begin(), asked.end(), chosen) != asked.end() ||
        (!asked.empty() && asked.back() == kGameLanguage)) {
        return "";
    }
    std::string have;
    for (const std::string& language : AvailableLanguages(folders)) {
        have += (have.empty() ? "" : ", ") + language;
    }
    // The option comes from outside: shown only when it is short and
    // printable, so that it cannot steer the terminal.
    const bool printable =
        option.size() <= 40 &&
        std::all_of(option.begin(), option.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    char line[512];
    // TRANSLATORS: said when --lang names a language the game does not
    // have; %s: the option's value, the languages the game has ("ja, en"),
    // and the one it plays in ("en").
    kit::FormatTextWith(
        line, sizeof line,
        Tr("doromoka: --lang %s はゲームにない言語です (あるのは %s)。%s で表示します"),
        (printable ? "\"" + option + "\"" : std::string("(unreadable)")).c_str(), have.c_str(),
        chosen.c_str());
    return line;
}
