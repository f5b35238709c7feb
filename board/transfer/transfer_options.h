#pragma once

#include <string>

// The command line of `doromoka-board export` and `import`:
//   [--database DB] [--db-connections N] [--verifiers N] FILE
struct TransferOptions {
    std::string database;  // as the server's --database; empty: the default file
    int databaseConnections = 2;
    int verifiers = 0;  // import's replays at once; 0: one per core
    std::string file;   // "-": standard output / input
};

// False with a one-line `error`; `verifiers` says whether --verifiers is taken.
bool ParseTransferOptions(int argc, char** argv, bool verifiers, TransferOptions& options,
                          std::string& error);
