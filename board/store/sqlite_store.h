#pragma once

#include <memory>
#include <string>

#include "board/store/store.h"

// The runs in one SQLite file, in WAL mode: a writer and a few readers, so
// that reads go on while a run is being written. Creates the file and its
// table on first use.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
