#pragma once

#include <pqxx/pqxx>

// Brings the board's tables in a PostgreSQL database to the version this
// program knows, in the transaction `work` (which the caller commits): the
// steps from the version recorded in the table schema_version on, each
// once. Boards that start together on one database wait for one another.
// A database of a later version than this program knows is a StoreError.
void MigrateSchema(pqxx::work& work);
