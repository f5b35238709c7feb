/*
 * Chooses the store from the --database value. A PostgreSQL connection string goes to
 * OpenPostgresStore, any other non-empty value is an SQLite path, and an empty value means the
 * default SQLite file under XDG_DATA_HOME or HOME.
 */
#include "board/store/open_store.h"

#include <cstdlib>
#include <filesystem>

#include "board/store/postgres_address.h"
#include "board/store/postgres_store.h"
#include "board/store/sqlite_store.h"

namespace fs = std::filesystem;

std::unique_ptr<Store> OpenStore(const std::string& database, int connections) {
    if (IsPostgresAddress(database)) {
        return OpenPostgresStore(database, connections);
    }
    if (!database.empty()) {
        return OpenSqliteStore(database);
    }
    const std::string path = DefaultDatabase();
    std::error_code ignored;
    // Errors in making the folder are ignored here.
    fs::create_directories(fs::path(path).parent_path(), ignored);
    return OpenSqliteStore(path);
}

std::string SqlitePath(const std::string& database) {
    return database.empty() ? DefaultDatabase() : database;
}

std::string ShownDatabase(const std::string& database) {
    if (IsPostgresAddress(database)) {
        return ShownAddress(database);
    }
    return SqlitePath(database);
}

std::string DefaultDatabase() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and HOME is
    // used instead.
    if (data != nullptr && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the folder is ./.local/share, relative to the working directory.
        folder = std::string(home != nullptr ? home : ".") + "/.local/share";
    }
    return folder + "/doromoka/board.sqlite";
}
