#pragma once

#include <memory>
#include <string>

#include "board/store/store.h"

// The runs in a PostgreSQL database, which any number of boards may share:
// a pool of up to `connections` connections, opened as they are needed and
// again after the database comes back. Nothing is reached before Prepare,
// which creates or upgrades the tables; until it has succeeded every call is
// StoreUnavailable. `address` is a libpq connection string (see
// postgres_address.h); a malformed one is a StoreError here.
std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections);
