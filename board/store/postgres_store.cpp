#include "board/store/postgres_store.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

#include "board/store/new_secret.h"
#include "board/store/postgres_address.h"
#include "board/store/postgres_schema.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a call waits for a free connection before answering "busy".
constexpr auto kBorrowWait = std::chrono::seconds(10);
// After a failed connection attempt, calls fail at once for this long
// instead of each waiting on an attempt of its own.
constexpr auto kDownPause = std::chrono::seconds(1);
// Ids taken by imports may make a new run's next id clash: it takes another.
constexpr int kInsertAttempts = 5;
// The longest one call may wait on the database before its connection is
// cut. The server ends a statement after 5 s itself; this bounds the wait on
// a server that no longer answers at all while its machine still does (a
// frozen process), which neither keepalives nor the server's own timeout
// notice.
constexpr auto kCallLimit = std::chrono::seconds(8);
constexpr auto kWatchInterval = std::chrono::milliseconds(250);

constexpr const char* kColumns = "id, name, yen, ending, seed, date, day, passes, version, digest";

// The first line of a message (libpq's go on over several).
std::string FirstLine(const char* text) {
    std::string line = text;
    const std::size_t end = line.find('\n');
    return end == std::string::npos ? line : line.substr(0, end);
}

// SQLSTATE classes of a database that is (for now) out of reach: a lost
// connection (08), too many connections (53), a server shutting down or a
// statement over its time (57), a transaction to try again (40).
bool Transient(const std::string& state) {
    const std::string kind = state.substr(0, 2);
    return kind == "08" || kind == "53" || kind == "57" || kind == "40";
}

Run ReadRun(const pqxx::row& row) {
    Run run;
    run.id = row[0].as<std::int64_t>();
    run.name = row[1].as<std::string>();
    run.yen = row[2].as<int>();
    run.ending = row[3].as<std::string>();
    run.seed = static_cast<std::uint32_t>(row[4].as<std::int64_t>());
    run.date = row[5].as<std::string>();
    run.day = row[6].as<std::string>();
    run.passes = static_cast<long>(row[7].as<std::int64_t>());
    run.version = row[8].as<std::string>();
    run.digest = row[9].as<std::string>();
    return run;
}

class PostgresStore : public Store {
  public:
    PostgresStore(const std::string& address, int connections)
        : connectionString(BoundedConnectionString(address)), limit(connections) {
        watchdog = std::thread([this] { Watch(); });
    }

    ~PostgresStore() override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        watchdogWake.notify_one();
        watchdog.join();
    }

    void Prepare() override {
        Use([](pqxx::connection& connection) {
            pqxx::work work(connection);
            MigrateSchema(work);
            work.commit();
            return 0;
        });
        ready = true;
    }

    Inserted Insert(const Run& run) override {
        Ready();
        return Use([&run](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            if (run.id != 0) {
                const pqxx::result kept = Write(work, run, true);
                if (!kept.empty()) {
                    // Later new runs are numbered past it.
                    work.exec_params(
                        "SELECT setval(s, $1) FROM pg_get_serial_sequence('runs', 'id') AS s "
                        "WHERE $1 > coalesce(pg_sequence_last_value(s::regclass), 0)",
                        run.id);
                    return Inserted{kept[0][0].as<std::int64_t>(), false};
                }
            }
            for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
                if (attempt > 0 || run.id == 0) {
                    // The UNIQUE digest decides, across every board on the
                    // database: no window between a check and the insert.
                    const pqxx::result kept = Write(work, run, false);
                    if (!kept.empty()) {
                        return Inserted{kept[0][0].as<std::int64_t>(), false};
                    }
                }
                // A statement of its own, so that it sees a clashing run
                // another board has just committed.
                const pqxx::result existing =
                    work.exec_params("SELECT id FROM runs WHERE digest = $1", run.digest);
                if (!existing.empty()) {
                    return Inserted{existing[0][0].as<std::int64_t>(), true};
                }
            }
            throw StoreError("a run could not be given an id");
        });
    }

    std::vector<RankedRun> Top(const ScoreFilter& filter, int count) override {
        Ready();
        return Use([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            // Ranks over the best `count` alone are ranks over the whole
            // board: a tie shares the rank of its first, as in any store.
            const std::string best = std::string("SELECT ") + kColumns + " FROM runs";
            const std::string order = " ORDER BY yen DESC, id LIMIT ";
            const auto query = [&](const std::string& where, int next) {
                return std::string("SELECT *, rank() OVER (ORDER BY yen DESC) FROM (") + best +
                       where + order + "$" + std::to_string(next) +
                       ") AS top ORDER BY yen DESC, id";
            };
            pqxx::result rows;
            if (filter.seed && filter.day) {
                rows =
                    work.exec_params(query(" WHERE seed = $1 AND day = $2", 3),
                                     static_cast<std::int64_t>(*filter.seed), *filter.day, count);
            } else if (filter.seed) {
                rows = work.exec_params(query(" WHERE seed = $1", 2),
                                        static_cast<std::int64_t>(*filter.seed), count);
            } else if (filter.day) {
                rows = work.exec_params(query(" WHERE day = $1", 2), *filter.day, count);
            } else {
                rows = work.exec_params(query("", 1), count);
            }
            std::vector<RankedRun> top;
            for (const pqxx::row& row : rows) {
                top.push_back(RankedRun{row[10].as<int>(), ReadRun(row)});
            }
            return top;
        });
    }

    std::optional<RankedRun> Get(std::int64_t id) override {
        Ready();
        return Use([id](pqxx::connection& connection) -> std::optional<RankedRun> {
            pqxx::nontransaction work(connection);
            const pqxx::result rows = work.exec_params(
                std::string("SELECT ") + kColumns +
                    ", (SELECT COALESCE(sum(runs), 0) FROM yen_counts "
                    "WHERE yen_counts.yen > runs.yen)::bigint + 1 FROM runs WHERE id = $1",
                id);
            if (rows.empty()) {
                return std::nullopt;
            }
            return RankedRun{rows[0][10].as<int>(), ReadRun(rows[0])};
        });
    }

    std::optional<std::string> Keys(std::int64_t id) override {
        Ready();
        return Use([id](pqxx::connection& connection) -> std::optional<std::string> {
            pqxx::nontransaction work(connection);
            const pqxx::result rows = work.exec_params("SELECT keys FROM runs WHERE id = $1", id);
            if (rows.empty()) {
                return std::nullopt;
            }
            return rows[0][0].as<std::string>();
        });
    }

    std::string Secret() override {
        Ready();
        const std::string made = NewSecret();
        return Use([&made](pqxx::connection& connection) {
            pqxx::work work(connection);
            work.exec_params(
                "INSERT INTO secret (id, value) VALUES (1, $1) ON CONFLICT (id) DO NOTHING", made);
            const std::string value =
                work.exec("SELECT value FROM secret WHERE id = 1")[0][0].as<std::string>();
            work.commit();
            return value;
        });
    }

    std::vector<Run> Page(std::int64_t afterId, int count) override {
        Ready();
        return Use([=](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            const pqxx::result rows =
                work.exec_params(std::string("SELECT ") + kColumns +
                                     ", keys FROM runs WHERE id > $1 ORDER BY id "
                                     "LIMIT $2",
                                 afterId, count);
            std::vector<Run> runs;
            for (const pqxx::row& row : rows) {
                runs.push_back(ReadRun(row));
                runs.back().keys = row[10].as<std::string>();
            }
            return runs;
        });
    }

  private:
    // A connection lent for one call; back to the pool after it unless it
    // broke.
    struct Lease {
        std::unique_ptr<pqxx::connection> connection;
        bool reused = false;
    };

    static pqxx::result Write(pqxx::nontransaction& work, const Run& run, bool withId) {
        const char* insert =
            withId ? "INSERT INTO runs (name, yen, ending, seed, date, day, passes, version, "
                     "digest, keys, id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
                     "ON CONFLICT DO NOTHING RETURNING id"
                   : "INSERT INTO runs (name, yen, ending, seed, date, day, passes, version, "
                     "digest, keys) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) "
                     "ON CONFLICT DO NOTHING RETURNING id";
        const auto seed = static_cast<std::int64_t>(run.seed);
        const auto passes = static_cast<std::int64_t>(run.passes);
        if (withId) {
            return work.exec_params(insert, run.name, run.yen, run.ending, seed, run.date, run.day,
                                    passes, run.version, run.digest, run.keys, run.id);
        }
        return work.exec_params(insert, run.name, run.yen, run.ending, seed, run.date, run.day,
                                passes, run.version, run.digest, run.keys);
    }

    void Ready() const {
        if (!ready) {
            throw StoreUnavailable("the database has not been reached yet");
        }
    }

    Lease Borrow() {
        std::unique_lock<std::mutex> lock(mutex);
        if (!freed.wait_for(lock, kBorrowWait, [this] { return !idle.empty() || open < limit; })) {
            throw StoreUnavailable("every database connection is busy");
        }
        if (!idle.empty()) {
            Lease lease{std::move(idle.back()), true};
            idle.pop_back();
            return lease;
        }
        if (Clock::now() < downUntil) {
            throw StoreUnavailable(downReason);
        }
        ++open;
        lock.unlock();
        try {
            return Lease{std::make_unique<pqxx::connection>(connectionString), false};
        } catch (const std::exception& e) {
            lock.lock();
            --open;
            downUntil = Clock::now() + kDownPause;
            downReason = "cannot reach the database: " + FirstLine(e.what());
            freed.notify_one();
            throw StoreUnavailable(downReason);
        }
    }

    void GiveBack(Lease& lease, bool broken) {
        std::lock_guard<std::mutex> lock(mutex);
        if (broken || !lease.connection->is_open()) {
            --open;
        } else {
            idle.push_back(std::move(lease.connection));
        }
        lease.connection.reset();
        freed.notify_one();
    }

    // Cuts the connection of a call that has waited past kCallLimit: its
    // socket is shut, so that the call's wait ends with a broken connection.
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!closing) {
            watchdogWake.wait_for(lock, kWatchInterval);
            const auto now = Clock::now();
            for (auto& [connection, call] : running) {
                if (!call.cut && now > call.deadline) {
                    shutdown(connection->sock(), SHUT_RDWR);
                    call.cut = true;
                }
            }
        }
    }

    // A call watched while it runs; `cut` tells afterwards whether the
    // watchdog cut it.
    class Watched {
      public:
        Watched(PostgresStore& store, pqxx::connection& connection, bool& cut)
            : owner(store), watchedConnection(&connection), wasCut(cut) {
            std::lock_guard<std::mutex> lock(owner.mutex);
            owner.running[watchedConnection] = RunningCall{Clock::now() + kCallLimit, false};
        }
        ~Watched() {
            std::lock_guard<std::mutex> lock(owner.mutex);
            wasCut = owner.running[watchedConnection].cut;
            owner.running.erase(watchedConnection);
        }
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched&) = delete;

      private:
        PostgresStore& owner;
        pqxx::connection* watchedConnection;
        bool& wasCut;
    };

    // Runs `call` on a lent connection and sorts what can go wrong: a
    // database out of reach is StoreUnavailable, anything else StoreError.
    // A connection that broke while it lay in the pool (the database
    // restarted) is dropped and the call made once more on a new one.
    template <typename Call>
    auto Use(Call call) -> decltype(call(std::declval<pqxx::connection&>())) {
        for (int attempt = 0;; ++attempt) {
            Lease lease = Borrow();
            std::string reason;
            bool cut = false;
            try {
                auto result = [&] {
                    Watched watched(*this, *lease.connection, cut);
                    return call(*lease.connection);
                }();
                GiveBack(lease, cut);
                return result;
            } catch (const pqxx::in_doubt_error& e) {
                GiveBack(lease, true);
                throw StoreUnavailable("the database was lost during a commit: " +
                                       FirstLine(e.what()));
            } catch (const pqxx::broken_connection& e) {
                reason = FirstLine(e.what());
            } catch (const pqxx::sql_error& e) {
                if (!cut && !Transient(e.sqlstate()) && lease.connection->is_open()) {
                    GiveBack(lease, false);
                    throw StoreError(FirstLine(e.what()));
                }
                reason = FirstLine(e.what());
            } catch (const StoreError&) {
                GiveBack(lease, cut);
                throw;
            } catch (const std::exception& e) {
                if (!cut) {
                    GiveBack(lease, true);
                    throw StoreError(FirstLine(e.what()));
                }
            }
            const bool retry = lease.reused && attempt == 0 && !cut;
            GiveBack(lease, true);
            if (cut) {
                throw StoreUnavailable("the database did not answer in time");
            }
            if (!retry) {
                throw StoreUnavailable("the database is out of reach: " + reason);
            }
        }
    }

    const std::string connectionString;
    const int limit;
    std::atomic<bool> ready{false};
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    int open = 0;  // connections lent or idle
    Clock::time_point downUntil;
    std::string downReason;
    // The calls running now, by connection.
    struct RunningCall {
        Clock::time_point deadline;
        bool cut = false;
    };
    std::map<pqxx::connection*, RunningCall> running;
    bool closing = false;
    std::condition_variable watchdogWake;
    std::thread watchdog;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections) {
    return std::make_unique<PostgresStore>(address, connections);
}
