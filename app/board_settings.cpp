/*
 * Picks the board and the name to send under: the command line first, then the settings file, then
 * the defaults. ReadFileBoard pulls only the board and board_name lines out of the file.
 * ChooseBoard checks each value: a bad one on the command line fails, while a bad one in the file
 * costs a line on standard error. The name is settled before the address, so even a choice that
 * sends nothing carries one.
 */
#include "app/board_settings.h"

#include <cstdio>
#include <optional>

#include "app/board_address.h"
#include "app/settings.h"
#include "kit/excerpt.h"

namespace {

struct FileBoard {
    std::optional<std::string> url;
    std::optional<std::string> name;
};

// The board lines of the settings file; nothing when the file is missing or
// corrupt (the settings' loading says so).
FileBoard ReadFileBoard(const std::string& path) {
    FileBoard found;
    std::string text, problem;
    if (path.empty() || !ReadSettingsFile(path, text, problem)) {
        return found;
    }
    // Every line is accepted; other names are skipped, and a repeated name keeps its last value.
    const auto take = [&found](const std::string& name, const std::string& value) {
        if (name == "board") {
            found.url = value;
        } else if (name == "board_name") {
            found.name = value;
        }
        return true;
    };
    // A file that fails to parse yields neither value, even those read before the failure.
    if (!ForEachSetting(text, take, problem)) {
        return {};
    }
    return found;
}

}  // namespace

bool ChooseBoard(const PlayOptions& options, const std::string& settingsPath, BoardChoice& choice,
                 std::string& error) {
    // Reset first, so an early false or an ignored file address leaves runs empty, which sends
    // nothing.
    choice = {};
    const FileBoard file = ReadFileBoard(settingsPath);
    // A line of the file that cannot be used costs one line; the game
    // plays on.
    const auto ignoring = [&settingsPath](const std::string& why) {
        std::fprintf(stderr, "doromoka: ignoring the board in the settings file %s: %s\n",
                     kit::Excerpt(settingsPath, 200).c_str(), why.c_str());
    };
    std::string name = DefaultBoardName();
    if (options.boardName) {
        if (!CheckBoardName(*options.boardName, name, error)) {
            error = "--board-name: " + error;
            return false;
        }
    } else if (file.name && !file.name->empty()) {
        std::string why;
        if (!CheckBoardName(*file.name, name, why)) {
            ignoring(why + "; the login name is sent instead");
            name = DefaultBoardName();
        }
    }
    choice.name = name;
    if (!options.boardUrl.empty()) {
        if (!BoardRunsAddress(options.boardUrl, choice.runs, error)) {
            error = "--board: " + error;
            return false;
        }
        choice.shown = options.boardUrl;
    } else if (file.url && !file.url->empty()) {
        std::string why;
        if (!BoardRunsAddress(*file.url, choice.runs, why)) {
            ignoring(why);
            // A bad file address is not an error: the game plays on with runs left empty.
            return true;
        }
        choice.shown = *file.url;
    }
    return true;
}
