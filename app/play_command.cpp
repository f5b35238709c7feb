#include "app/play_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/scores_command.h"
#include "common/tr.h"
#include "program/language.h"

int RunPlayCommand(int argc, char** argv, const char* (*helpText)(),
                   int (*play)(const PlayOptions& options, const std::string& language)) {
    PlayOptions options;
    std::string error;
    // The language first (with the --lang read before any fault), so that
    // even a refused command line is said in it.
    const bool parsed = ParsePlayOptions(argc, argv, options, error);
    const std::vector<std::filesystem::path> folders = CatalogueFolders();
    const std::string language =
        SelectLanguage(WithEnglishForOthers(WantedLanguages(
                           options.language, [](const char* name) { return std::getenv(name); })),
                       folders);
    if (!parsed) {
        PlayOptions again;
        ParsePlayOptions(argc, argv, again, error);  // the words in that language
        // TRANSLATORS: a refused command line; %s: what is wrong with it.
        std::fprintf(stderr, Tr("doromoka: %s (--help で使い方を表示)\n"), error.c_str());
        return 2;
    }
    const bool speaks = options.action == PlayOptions::Action::kPlay ||
                        options.action == PlayOptions::Action::kHelp;
    if (options.language && speaks) {
        // Only a language asked for by name is worth a word; the
        // environment's locales often name languages the game lacks.
        const std::string notice = UnknownLanguageNotice(*options.language, language, folders);
        if (!notice.empty()) {
            std::fprintf(stderr, "%s\n", notice.c_str());
        }
    }
    switch (options.action) {
        case PlayOptions::Action::kHelp:
            std::fputs(helpText(), stdout);  // in the language chosen above
            return 0;
        case PlayOptions::Action::kVersion:
            std::printf("doromoka %s\n", DOROMOKA_VERSION);
            return 0;
        case PlayOptions::Action::kScores:
            return PrintScores(options.noSettings, options.wholePaths);
        case PlayOptions::Action::kPlay:
            break;
    }
    return play(options, language);
}
