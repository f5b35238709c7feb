#pragma once

#include <string>

// Connections one board keeps to a PostgreSQL database at most.
constexpr int kDefaultDatabaseConnections = 8;

// The command line of doromoka-board (serving; `submit` has its own).
struct BoardOptions {
    enum class Action { kServe, kHelp, kVersion, kWorker };
    Action action = Action::kServe;
    std::string host = "127.0.0.1";
    int port = 8000;
    std::string database;  // a file or a PostgreSQL address; empty: the default file
    std::string web;       // a folder of static files to serve too, or empty
    int verifiers = 0;     // 0: one per core
    int ratePerMinute = 20;
    int databaseConnections = kDefaultDatabaseConnections;  // PostgreSQL's pool
    bool behindProxy = false;                               // the rate limit reads X-Forwarded-For
    int queueSeconds = 10;           // a submission's longest wait for a free verifier
    int connectionsPerAddress = 32;  // 0: no cap
};

// Parses argv; false with a one-line `error` when it cannot.
bool ParseBoardOptions(int argc, char** argv, BoardOptions& options, std::string& error);
std::string BoardHelp();
// The values of --verifiers (1 to 64) and --db-connections (1 to 100), which
// the server and export and import take alike; false with a one-line `error`
// when the text is not one.
bool ParseVerifiers(const std::string& text, int& verifiers, std::string& error);
bool ParseConnections(const std::string& text, int& connections, std::string& error);
