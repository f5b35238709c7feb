#pragma once

#include <string>

// How --database tells a PostgreSQL database from an SQLite file: a value
// that starts with "postgresql://" or "postgres://" (a URI), or with a libpq
// keyword and "=" ("host=... dbname=...", "service=board"), is a libpq
// connection string; anything else is the path of an SQLite file (write
// "./host=x" for a file of that name).
bool IsPostgresAddress(const std::string& database);

// The connection string `address` with the board's bounds added where it
// sets none of its own: a connection attempt gives up after a few seconds, a
// statement after a few more, and TCP keepalives and a user timeout notice a
// server that vanished. Throws StoreError (one line) for a string libpq
// cannot parse.
std::string BoundedConnectionString(const std::string& address);

// `address` without its password, for messages and logs.
std::string ShownAddress(const std::string& address);
