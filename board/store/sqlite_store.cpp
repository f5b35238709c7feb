/*
 * Keeps the runs in one SQLite file through a single writer connection and a pool of reader
 * connections. Insert and Secret write on the writer under writerMutex, and each read borrows a
 * pooled reader through Reader for one call. The constructor does all preparation: WAL mode, the
 * version check, the tables and the backfill of yen_counts, the latter three in one immediate
 * transaction. Every SQLite failure goes through Throw, which splits outages (StoreUnavailable)
 * from other StoreErrors. Triggers keep yen_counts equal to the runs per yen, and Get derives a
 * run's rank from those counts.
 */
#include "board/store/sqlite_store.h"

#include <sqlite3.h>

#include <mutex>
#include <vector>

#include "board/store/new_secret.h"

namespace {

// The version of the tables below; a file of a later version was made by a
// newer board, which this one must not write into.
constexpr int kSchemaVersion = 3;

// The UNIQUE digest is what Write relies on to find duplicates. Each index matches Top's ORDER BY
// yen DESC, id, alone or after a seed or day filter. The CHECK lets secret hold at most one row.
// The triggers add or subtract one in yen_counts for every inserted or deleted run.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS runs (
    id      INTEGER PRIMARY KEY,
    name    TEXT NOT NULL,
    yen     INTEGER NOT NULL,
    ending  TEXT NOT NULL,
    seed    INTEGER NOT NULL,
    date    TEXT NOT NULL,
    day     TEXT NOT NULL,
    passes  INTEGER NOT NULL,
    version TEXT NOT NULL,
    digest  TEXT NOT NULL UNIQUE,
    keys    TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS runs_by_yen ON runs (yen DESC, id);
CREATE INDEX IF NOT EXISTS runs_by_seed ON runs (seed, yen DESC, id);
CREATE INDEX IF NOT EXISTS runs_by_day ON runs (day, yen DESC, id);
CREATE TABLE IF NOT EXISTS secret (
    id    INTEGER PRIMARY KEY CHECK (id = 1),
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS yen_counts (
    yen  INTEGER PRIMARY KEY,
    runs INTEGER NOT NULL
);
CREATE TRIGGER IF NOT EXISTS runs_counted AFTER INSERT ON runs BEGIN
    INSERT INTO yen_counts (yen, runs) VALUES (NEW.yen, 1)
        ON CONFLICT (yen) DO UPDATE SET runs = runs + 1;
END;
CREATE TRIGGER IF NOT EXISTS runs_uncounted AFTER DELETE ON runs BEGIN
    UPDATE yen_counts SET runs = runs - 1 WHERE yen = OLD.yen;
END;
)";

// A file of version 1 or 2 has no counts of its runs yet.
constexpr const char* kCountRuns =
    "INSERT INTO yen_counts (yen, runs) SELECT yen, COUNT(*) FROM runs GROUP BY yen";

// The order matters: ReadRun reads these as columns 0 to 9, and Get and Page append an eleventh
// column read at index 10.
constexpr const char* kColumns = "id, name, yen, ending, seed, date, day, passes, version, digest";

// The failure `status` of a call on `db`, as the store's error naming the
// file. A busy, full or read-only file, or one that cannot be opened or
// written now, is an outage (503, and the same call may succeed later).
[[noreturn]] void Throw(sqlite3* db, int status) {
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    const std::string text =
        std::string(file != nullptr && file[0] != '\0' ? file : "the SQLite file") + ": " +
        (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(status));
    // The mask takes the primary result code out of an extended one, so for example
    // SQLITE_IOERR_WRITE is handled as SQLITE_IOERR.
    switch (status & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
            throw StoreUnavailable(text);
        default:
            throw StoreError(text);
    }
}

// One prepared statement, reset and unbound when it goes out of use.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (const int status = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
            status != SQLITE_OK) {
            Throw(db, status);
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so `text` may be gone before Step runs.
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // true while there is a row.
    bool Step() {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW) {
            return true;
        }
        // Any other status, such as SQLITE_BUSY after the busy timeout or a constraint failure,
        // becomes an exception through Throw.
        if (status != SQLITE_DONE) {
            Throw(db_, status);
        }
        return false;
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }
    // A NULL column gives an empty string. The byte count is read after sqlite3_column_text, so it
    // is the length of that text and embedded zero bytes are kept.
    std::string Text(int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text == nullptr
                   ? std::string()
                   : std::string(
                         text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// sqlite3_exec runs every statement in `sql` in turn, which lets kSchema's several statements go
// through one call.
void Execute(sqlite3* db, const char* sql) {
    if (const int status = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); status != SQLITE_OK) {
        Throw(db, status);
    }
}

sqlite3* Open(const std::string& path) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves each connection without a lock of its own. The writer is only used under
    // writerMutex, and a reader belongs to one Reader at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int status = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        status != SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        const std::string text = "cannot open " + path + ": " + message;
        // Only a file that cannot be opened now or is busy counts as an outage; any other open
        // failure is a plain StoreError.
        if ((status & 0xff) == SQLITE_CANTOPEN || (status & 0xff) == SQLITE_BUSY) {
            throw StoreUnavailable(text);
        }
        throw StoreError(text);
    }
    // A file locked by another program is waited for a little, then answered 503.
    sqlite3_busy_timeout(db, 3000);
    return db;
}

// Fills every field except keys from the ten kColumns, in their order.
Run ReadRun(Statement& row) {
    Run run;
    run.id = row.Int(0);
    run.name = row.Text(1);
    run.yen = static_cast<int>(row.Int(2));
    run.ending = row.Text(3);
    run.seed = static_cast<std::uint32_t>(row.Int(4));
    run.date = row.Text(5);
    run.day = row.Text(6);
    run.passes = static_cast<long>(row.Int(7));
    run.version = row.Text(8);
    run.digest = row.Text(9);
    return run;
}

class SqliteStore : public Store {
  public:
    explicit SqliteStore(const std::string& dbPath) : path(dbPath) {
        // At start-up every failure ends the board, with the file's name.
        try {
            writer = Open(path);
        } catch (const StoreError& e) {
            // Rethrowing as a plain StoreError drops the StoreUnavailable kind of a busy or
            // unopenable file, so start-up does not treat it as an outage to wait for.
            throw StoreError(e.what());
        }
        try {
            // A returned insert has reached the disk: WAL, synced at each commit.
            Execute(writer, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
            // The version is checked before BEGIN, so a newer file is refused without taking its
            // write lock.
            const int version = RefuseNewerSchema();
            // IMMEDIATE takes the write lock at once. The tables, the rebuilt counts and the new
            // version are then committed together or not at all.
            Execute(writer, "BEGIN IMMEDIATE");
            Execute(writer, kSchema);
            // A new file (version 0) also takes this branch with no runs, so nothing is counted.
            // For an older file, runs of 500, 500 and 300 yen give the rows (500, 2) and (300, 1).
            // The DELETE first leaves no earlier rows to add to.
            if (version < 3) {
                Execute(writer, "DELETE FROM yen_counts");
                Execute(writer, kCountRuns);
            }
            Execute(writer,
                    ("PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";").c_str());
            Execute(writer, "COMMIT");
        } catch (const NewerSchema& e) {
            // A constructor that throws gets no destructor call, so the writer is closed here.
            sqlite3_close(writer);
            throw StoreError(path + ": " + e.what());
        } catch (const StoreError& e) {
            sqlite3_close(writer);
            throw StoreError(e.what());
        }
    }

    ~SqliteStore() override {
        for (sqlite3* reader : readers) {
            sqlite3_close(reader);
        }
        sqlite3_close(writer);  // the last connection checkpoints the WAL
    }

    // The lock spans the id check and Write, so no other insert can take the id in between. An
    // import with id 7 keeps 7 unless a run of another digest holds it; in that case it gets the
    // next free id. A matching digest anywhere returns that run's id as a duplicate.
    Inserted Insert(const Run& run) override {
        std::lock_guard<std::mutex> lock(writerMutex);
        if (run.id != 0) {
            // An import keeps its id when no other run has it.
            Statement taken(writer, "SELECT 1 FROM runs WHERE id = ? AND digest <> ?");
            taken.Bind(1, run.id);
            taken.Bind(2, run.digest);
            if (!taken.Step()) {
                return Write(run, run.id);
            }
        }
        return Write(run, 0);
    }

    // Ranks count within this list only: yen of 900, 700, 700 and 500 give the ranks 1, 2, 2 and
    // 4.
    std::vector<RankedRun> Top(const ScoreFilter& filter, int limit) override {
        Reader reader(*this);
        Statement select(reader.db, std::string("SELECT ") + kColumns + " FROM runs" +
                                        Where(filter) + " ORDER BY yen DESC, id LIMIT ?");
        const int next = BindFilter(select, filter);
        select.Bind(next, limit);
        std::vector<RankedRun> top;
        while (select.Step()) {
            RankedRun entry{static_cast<int>(top.size()) + 1, ReadRun(select)};
            if (!top.empty() && top.back().run.yen == entry.run.yen) {
                entry.rank = top.back().rank;
            }
            top.push_back(std::move(entry));
        }
        return top;
    }

    // The rank is over the whole board: one plus the summed counts of strictly higher yen. With
    // counts (900, 1) and (700, 2), a 500-yen run is rank 4 and a 700-yen run is rank 2.
    std::optional<RankedRun> Get(std::int64_t id) override {
        Reader reader(*this);
        Statement select(reader.db, std::string("SELECT ") + kColumns +
                                        ", (SELECT COALESCE(SUM(runs), 0) FROM yen_counts "
                                        "WHERE yen_counts.yen > runs.yen) + 1 FROM runs "
                                        "WHERE id = ?");
        select.Bind(1, id);
        if (!select.Step()) {
            return std::nullopt;
        }
        return RankedRun{static_cast<int>(select.Int(10)), ReadRun(select)};
    }

    // Paging by id: the caller passes the last id of the previous page (0 for the first), so runs
    // inserted meanwhile neither shift nor repeat a page.
    std::vector<Run> Page(std::int64_t afterId, int limit) override {
        Reader reader(*this);
        Statement select(reader.db, std::string("SELECT ") + kColumns +
                                        ", keys FROM runs WHERE id > ? ORDER BY id LIMIT ?");
        select.Bind(1, afterId);
        select.Bind(2, limit);
        std::vector<Run> runs;
        while (select.Step()) {
            runs.push_back(ReadRun(select));
            runs.back().keys = select.Text(10);
        }
        return runs;
    }

    std::optional<std::string> Keys(std::int64_t id) override {
        Reader reader(*this);
        Statement select(reader.db, "SELECT keys FROM runs WHERE id = ?");
        select.Bind(1, id);
        if (!select.Step()) {
            return std::nullopt;
        }
        return select.Text(0);
    }

    // Every call makes a NewSecret. The first one stored wins, and ON CONFLICT DO NOTHING drops
    // later ones. The value is then read back, so every caller and every server sharing the file
    // gets the stored one.
    std::string Secret() override {
        {
            std::lock_guard<std::mutex> lock(writerMutex);
            Statement insert(writer,
                             "INSERT INTO secret (id, value) VALUES (1, ?) ON CONFLICT DO NOTHING");
            insert.Bind(1, NewSecret());
            insert.Step();
        }
        Reader reader(*this);
        Statement select(reader.db, "SELECT value FROM secret WHERE id = 1");
        if (!select.Step()) {
            throw StoreError("the board's secret is not there");
        }
        return select.Text(0);
    }

  private:
    // The UNIQUE digest decides: no window between a check and the insert.
    Inserted Write(const Run& run, std::int64_t id) {
        Statement insert(writer,
                         "INSERT INTO runs (name, yen, ending, seed, date, day, passes, version, "
                         "digest, keys, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                         "ON CONFLICT (digest) DO NOTHING");
        insert.Bind(1, run.name);
        insert.Bind(2, run.yen);
        insert.Bind(3, run.ending);
        insert.Bind(4, static_cast<std::int64_t>(run.seed));
        insert.Bind(5, run.date);
        insert.Bind(6, run.day);
        insert.Bind(7, static_cast<std::int64_t>(run.passes));
        insert.Bind(8, run.version);
        insert.Bind(9, run.digest);
        insert.Bind(10, run.keys);
        if (id != 0) {
            insert.Bind(11, id);  // else NULL: the next free id
        }
        insert.Step();
        // One change means the row went in. Zero means the digest was already there and DO NOTHING
        // skipped it. The rowid is read under writerMutex, so no other insert on the writer comes
        // between.
        if (sqlite3_changes(writer) == 1) {
            return Inserted{sqlite3_last_insert_rowid(writer), false};
        }
        Statement existing(writer, "SELECT id FROM runs WHERE digest = ?");
        existing.Bind(1, run.digest);
        if (!existing.Step()) {
            throw StoreError("a run's digest clashed but the run is not there");
        }
        return Inserted{existing.Int(0), true};
    }

    // The file's version (0: a new file).
    int RefuseNewerSchema() {
        // A file no version was ever written into reads 0.
        Statement version(writer, "PRAGMA user_version");
        const int found = version.Step() ? static_cast<int>(version.Int(0)) : 0;
        if (found > kSchemaVersion) {
            throw NewerSchema(found, kSchemaVersion);
        }
        return found;
    }

    // A reading connection lent for one call.
    struct Reader {
        // Takes the most recently returned connection, or opens a new one outside the lock when
        // none is free. The pool thus grows to the most calls reading at once, and its connections
        // stay open until the store is destroyed.
        explicit Reader(SqliteStore& owner) : store(owner) {
            {
                std::lock_guard<std::mutex> lock(store.readersMutex);
                if (!store.readers.empty()) {
                    db = store.readers.back();
                    store.readers.pop_back();
                }
            }
            if (db == nullptr) {
                db = Open(store.path);
            }
        }
        // Runs on unwinding too, so a call that throws still returns its connection.
        ~Reader() {
            std::lock_guard<std::mutex> lock(store.readersMutex);
            store.readers.push_back(db);
        }
        SqliteStore& store;
        sqlite3* db = nullptr;
    };

    // Where and BindFilter must add the same conditions in the same order. With both seed and day
    // set, the SQL gets "WHERE seed = ? AND day = ?", BindFilter binds 1 and 2 and returns 3 for
    // LIMIT.
    static std::string Where(const ScoreFilter& filter) {
        std::string where;
        if (filter.seed) {
            where += " WHERE seed = ?";
        }
        if (filter.day) {
            where += where.empty() ? " WHERE day = ?" : " AND day = ?";
        }
        return where;
    }

    static int BindFilter(Statement& statement, const ScoreFilter& filter) {
        int index = 1;
        if (filter.seed) {
            statement.Bind(index++, static_cast<std::int64_t>(*filter.seed));
        }
        if (filter.day) {
            statement.Bind(index++, *filter.day);
        }
        return index;
    }

    std::string path;
    sqlite3* writer = nullptr;
    std::mutex writerMutex;
    std::mutex readersMutex;
    std::vector<sqlite3*> readers;
};

}  // namespace

// All preparation happens here in the constructor; SqliteStore does not override Prepare, so the
// default Prepare does nothing.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}
