/*
 * Reads the test server's connection string from DOROMOKA_TEST_POSTGRES and turns a test name into
 * a database on that server. It creates the database only when pg_database has no row for it, then
 * returns the server's connection string with the last path part replaced by that name.
 */
#include "tests/board/test_postgres.h"

#include <cctype>
#include <cstdlib>
#include <pqxx/pqxx>

std::string TestPostgres() {
    const char* address = std::getenv("DOROMOKA_TEST_POSTGRES");
    return address != nullptr ? address : "";
}

std::string TestPostgresDatabase(const std::string& name) {
    std::string database;
    for (const char c : name) {
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        database += std::isalnum(static_cast<unsigned char>(lower)) ? lower : '_';
    }
    const std::string server = TestPostgres();
    pqxx::connection connection(server);
    // A nontransaction is used because PostgreSQL refuses CREATE DATABASE inside a transaction
    // block.
    pqxx::nontransaction work(connection);
    if (work.exec_params("SELECT 1 FROM pg_database WHERE datname = $1", database).empty()) {
        work.exec("CREATE DATABASE " + work.quote_name(database));
    }
    // The cluster's address ends in "/postgres": the same server, another database.
    return server.substr(0, server.rfind('/') + 1) + database;
}
