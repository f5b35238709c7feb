// doromoka: the game in a window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/language.h"
#include "app/play_options.h"
#include "app/play_session.h"
#include "app/scores_command.h"

int main(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "doromoka: %s (try --help)\n", error.c_str());
        return 2;
    }
    const std::string language = SelectLanguage(
        WantedLanguages(options.language, [](const char* name) { return std::getenv(name); }),
        CatalogueFolders());
    switch (options.action) {
        case PlayOptions::Action::kHelp:
            std::fputs(PlayHelpText(), stdout);
            return 0;
        case PlayOptions::Action::kVersion:
            std::printf("doromoka %s\n", DOROMOKA_VERSION);
            return 0;
        case PlayOptions::Action::kScores:
            return PrintScores(options.noSettings);
        case PlayOptions::Action::kPlay:
            break;
    }
    return RunPlaySession(options, language);
}
