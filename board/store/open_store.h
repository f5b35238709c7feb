#pragma once

#include <memory>
#include <string>

#include "board/store/store.h"

// The store --database names (see postgres_address.h for the rule): a
// PostgreSQL database through up to `connections` connections, or an SQLite
// file, created on first use; empty names the default file
// ($XDG_DATA_HOME/doromoka/board.sqlite), whose folder is made. A StoreError
// (one line) when it cannot be opened at all; a PostgreSQL database is first
// reached by Prepare.
std::unique_ptr<Store> OpenStore(const std::string& database, int connections);

// The store as messages name it: the file's path, or the database's address
// without its password.
std::string ShownDatabase(const std::string& database);

// $XDG_DATA_HOME/doromoka/board.sqlite (~/.local/share when unset).
std::string DefaultDatabase();

// The SQLite file a --database that is not PostgreSQL's names: the default
// one when empty.
std::string SqlitePath(const std::string& database);
