#pragma once

#include <string>

// The PostgreSQL server the tests may use: the connection string in
// DOROMOKA_TEST_POSTGRES (pg_cluster.py sets it, naming the `postgres`
// database of a throwaway cluster), or empty when there is none.
std::string TestPostgres();

// The database `name` on that server, made empty if it is not there yet (lower case letters, digits
// and '_' are kept, anything else becomes '_'); its connection string.
std::string TestPostgresDatabase(const std::string& name);
