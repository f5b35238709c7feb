#pragma once

#include <memory>
#include <string>

#include "board/store/store.h"

// The store an export or import works on, prepared; null after saying why
// in one line, prefixed by `command`. An SQLite file an export would read
// must be there already.
std::unique_ptr<Store> OpenForTransfer(const char* command, const std::string& database,
                                       int connections, bool mustExist);
