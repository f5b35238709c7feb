#pragma once

#include <string>

// The command line of doromoka-board (serving; `submit` has its own).
struct BoardOptions {
    enum class Action { kServe, kHelp, kVersion, kWorker };
    Action action = Action::kServe;
    std::string host = "127.0.0.1";
    int port = 8000;
    std::string database;  // empty: the default place (see DefaultDatabase)
    std::string web;       // a folder of static files to serve too, or empty
    int verifiers = 0;     // 0: one per core
    int ratePerMinute = 20;
};

// Parses argv; false with a one-line `error` when it cannot.
bool ParseBoardOptions(int argc, char** argv, BoardOptions& options, std::string& error);
std::string BoardHelp();
// $XDG_DATA_HOME/doromoka/board.sqlite (~/.local/share when unset).
std::string DefaultDatabase();
