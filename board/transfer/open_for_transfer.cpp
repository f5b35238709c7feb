/*
 * Opens and prepares the store for an export or an import, turning any problem into one message
 * prefixed with the command name and a null return. When `mustExist` is set and the database is
 * not a Postgres address, the SQLite path must already be a regular file before OpenStore is
 * called. A StoreError from OpenStore or Prepare is printed with the shown database name.
 */
#include "board/transfer/open_for_transfer.h"

#include <cstdio>
#include <filesystem>

#include "board/store/open_store.h"
#include "board/store/postgres_address.h"
#include "kit/excerpt.h"

std::unique_ptr<Store> OpenForTransfer(const char* command, const std::string& database,
                                       int connections, bool mustExist) {
    const std::string shown = kit::Excerpt(ShownDatabase(database), 200);
    if (mustExist && !IsPostgresAddress(database)) {
        std::error_code error;
        // The error_code overload makes a path that cannot be checked count as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(SqlitePath(database), error)) {
            std::fprintf(stderr, "doromoka-board %s: no board at %s\n", command, shown.c_str());
            return nullptr;
        }
    }
    try {
        std::unique_ptr<Store> store = OpenStore(database, connections);
        store->Prepare();
        return store;
    } catch (const StoreError& e) {
        std::fprintf(stderr, "doromoka-board %s: %s (%s)\n", command, e.what(), shown.c_str());
        return nullptr;
    }
}
