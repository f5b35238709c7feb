// Whether and where the player's finished rounds are sent: --board URL and
// --board-name NAME on the command line, else board=URL and
// board_name=NAME in the settings file (app/settings.h). Without an
// address nothing is sent; without a name the login name is used
// (DefaultBoardName).
#pragma once

#include <string>

#include "app/play_options.h"

struct BoardChoice {
    std::string runs;   // the board's address for runs; "" sends nothing
    std::string shown;  // the address as the player gave it
    std::string name;
};

// The board the options and the settings file at `settingsPath` ("": none)
// choose. False with one line in `error` when the command line names a bad
// address or name; a bad one in the file costs one line on standard error
// and sends nothing.
bool ChooseBoard(const PlayOptions& options, const std::string& settingsPath, BoardChoice& choice,
                 std::string& error);
