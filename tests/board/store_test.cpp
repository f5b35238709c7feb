// The store's contract, as a table every store must pass: SQLite always,
// PostgreSQL when DOROMOKA_TEST_POSTGRES names a server to make databases in
// (tests/board/pg_cluster.py run -- ... starts a throwaway one).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "board/store/postgres_store.h"
#include "board/store/sqlite_store.h"
#include "tests/board/test_postgres.h"

namespace fs = std::filesystem;

namespace {

// `name` labels the gtest parameter; `open` makes or reopens a store in the given folder, so a
// test can call it twice on one folder to see what survives.
struct StoreMaker {
    const char* name;
    std::function<std::unique_ptr<Store>(const fs::path& folder)> open;
};

// gtest finds this by argument-dependent lookup and prints a parameter as "sqlite" or "postgresql"
// rather than as the struct's bytes.
void PrintTo(const StoreMaker& maker, std::ostream* out) {
    *out << maker.name;
}

// Every store a test gets has been through Prepare, on the first open and on a reopen alike.
std::unique_ptr<Store> Prepared(std::unique_ptr<Store> store) {
    store->Prepare();
    return store;
}

// SQLite is always listed; PostgreSQL is added only when TestPostgres is non-empty, so without
// that variable each test runs once.
std::vector<StoreMaker> Stores() {
    std::vector<StoreMaker> stores = {
        {"sqlite",
         [](const fs::path& folder) { return Prepared(OpenSqliteStore(folder / "board.sqlite")); }},
    };
    if (!TestPostgres().empty()) {
        // One database a test, named after its folder.
        stores.push_back({"postgresql", [](const fs::path& folder) {
                              // The database is named after the folder mkdtemp made, so each test
                              // gets its own, and a reopen in the same test finds the same one.
                              return Prepared(OpenPostgresStore(
                                  TestPostgresDatabase(folder.filename().string()), 4));
                          }});
    }
    return stores;
}

// The ending follows the yen, so 400 gives "bad" and 200000 "good"; the date is the day at noon
// UTC, and the keys start with a "# seed:" line.
Run MakeRun(const std::string& name, int yen, std::uint32_t seed, const std::string& day,
            const std::string& digest) {
    Run run;
    run.name = name;
    run.yen = yen;
    run.ending = yen >= 200000 ? "good" : "bad";
    run.seed = seed;
    run.date = day + "T12:00:00Z";
    run.day = day;
    run.passes = 5408;
    run.version = "1.0.0";
    run.digest = digest;
    run.keys = "# seed: " + std::to_string(seed) + "\n1 Z\n";
    return run;
}

class StoreTest : public ::testing::TestWithParam<StoreMaker> {
  protected:
    void SetUp() override {
        // mkdtemp fills in the Xs in place, so `pattern` then holds the new folder; if it fails,
        // the assertion ends SetUp before any store is opened.
        char pattern[] = "/tmp/board-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        store = GetParam().open(folder);
    }
    void TearDown() override {
        // The store is released before its folder is removed.
        store.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
    std::unique_ptr<Store> store;
};

TEST_P(StoreTest, InsertsOnceByDigestAndGivesBackWhatItKept) {
    const ::Run run = MakeRun("Ann", 400, 3, "2026-12-16", "d1");
    const Store::Inserted first = store->Insert(run);
    EXPECT_FALSE(first.duplicate);
    // A different run with the same digest counts as the same run: it is reported as a duplicate
    // under the first id, and Get below still shows "Ann".
    const Store::Inserted again = store->Insert(MakeRun("Bob", 400, 3, "2026-12-16", "d1"));
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.id, first.id);

    const auto kept = store->Get(first.id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rank, 1);
    EXPECT_EQ(kept->run.name, "Ann");
    EXPECT_EQ(kept->run.yen, 400);
    EXPECT_EQ(kept->run.seed, 3u);
    EXPECT_EQ(kept->run.date, "2026-12-16T12:00:00Z");
    EXPECT_EQ(store->Keys(first.id), run.keys);
    // An id past the only one stored yields neither a run nor keys.
    EXPECT_FALSE(store->Get(first.id + 1).has_value());
    EXPECT_FALSE(store->Keys(first.id + 1).has_value());
    EXPECT_EQ(store->Top({}, 100).size(), 1u);
}

TEST_P(StoreTest, RanksMostYenFirstTiesShareARankEarlierFirst) {
    store->Insert(MakeRun("b", 100, 1, "2026-12-15", "1"));
    store->Insert(MakeRun("a", 300, 2, "2026-12-16", "2"));
    store->Insert(MakeRun("c", 100, 2, "2026-12-16", "3"));
    store->Insert(MakeRun("d", 50, 4294967295u, "2026-12-16", "4"));
    std::vector<std::pair<int, std::string>> got;
    for (const RankedRun& entry : store->Top({}, 10)) {
        got.emplace_back(entry.rank, entry.run.name);
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "a"}, {2, "b"}, {2, "c"}, {4, "d"}};
    // Competition ranking: the two 100s share rank 2, so 50 comes after three runs and is 4. Of
    // the tied pair, b is listed first because its day is earlier.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(store->Top({}, 2).size(), 2u);

    struct FilterCase {
        ScoreFilter filter;
        std::vector<std::string> names;
    };
    // A filter is a seed and a day, either one absent. Matches keep the ranked order, a seed with
    // no run on that day gives nothing, and the largest 32-bit seed still matches.
    const FilterCase cases[] = {
        {{2u, std::nullopt}, {"a", "c"}},     {{std::nullopt, "2026-12-15"}, {"b"}},
        {{2u, "2026-12-16"}, {"a", "c"}},     {{1u, "2026-12-16"}, {}},
        {{4294967295u, std::nullopt}, {"d"}},
    };
    for (const FilterCase& each : cases) {
        std::vector<std::string> names;
        for (const RankedRun& entry : store->Top(each.filter, 10)) {
            names.push_back(entry.run.name);
        }
        EXPECT_EQ(names, each.names);
    }
    const auto c = store->Get(3);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->rank, 2);
}

TEST_P(StoreTest, KeepsItsRunsAcrossAReopen) {
    const auto id = store->Insert(MakeRun("Ann", 7, 3, "2026-12-16", "x")).id;
    // The new store is opened while the old one is still held, and the assignment then releases
    // the old one, so both are open on the folder for a moment.
    store = GetParam().open(folder);
    ASSERT_TRUE(store->Get(id).has_value());
    EXPECT_TRUE(store->Insert(MakeRun("Ann", 7, 3, "2026-12-16", "x")).duplicate);
}

TEST_P(StoreTest, ManyWritersAndReadersAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                // Half the digests clash across threads: one of each is kept.
                const std::string digest = std::to_string(i % 2 == 0 ? i : t * 100 + i);
                store->Insert(MakeRun("p", i, 1, "2026-12-16", digest));
                store->Top({}, 10);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Even i give digests "0" to "24" in every thread, which keeps 13 runs; odd i give t*100+i, 12
    // unique runs a thread: 13 + 4*12 = 61.
    EXPECT_EQ(store->Top({}, 100).size(), 13u + 4u * 12u);
}

TEST_P(StoreTest, PagesGiveEveryRunWithItsKeysById) {
    for (int i = 0; i < 5; ++i) {
        store->Insert(MakeRun("p" + std::to_string(i), i, 1, "2026-12-16", std::to_string(i)));
    }
    std::vector<std::int64_t> ids;
    // Paging goes by the last id seen: from 0, each call gives up to 2 runs after `last`, and a
    // short page ends the loop. Five runs come as pages of 2, 2 and 1.
    for (std::int64_t last = 0;;) {
        const std::vector<::Run> page = store->Page(last, 2);
        for (const ::Run& run : page) {
            EXPECT_EQ(run.keys, "# seed: 1\n1 Z\n");
            // Yen and digest both come from i, so each run read back must carry matching ones.
            EXPECT_EQ(run.digest, std::to_string(run.yen));
            ids.push_back(last = run.id);
        }
        if (page.size() < 2) {
            break;
        }
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST_P(StoreTest, AnImportedRunKeepsItsIdWhenItIsFree) {
    ::Run imported = MakeRun("old", 10, 1, "2026-01-02", "old");
    imported.id = 40;
    EXPECT_EQ(store->Insert(imported).id, 40);
    // Its number is taken: the next import of another run gets a new one.
    ::Run clash = MakeRun("clash", 11, 1, "2026-01-02", "clash");
    clash.id = 40;
    const Store::Inserted moved = store->Insert(clash);
    EXPECT_FALSE(moved.duplicate);
    EXPECT_NE(moved.id, 40);
    // The same run again is there already, under its id.
    EXPECT_EQ(store->Insert(imported).id, 40);
    EXPECT_TRUE(store->Insert(imported).duplicate);
    // New runs are numbered past the imported ones.
    EXPECT_GT(store->Insert(MakeRun("new", 1, 1, "2026-12-16", "new")).id, 40);
    const auto kept = store->Get(40);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->run.date, "2026-01-02T12:00:00Z");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::ValuesIn(Stores()),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(SqliteStore, ANewerSchemaIsRefused) {
    char pattern[] = "/tmp/board-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "board.sqlite";
    // This call only creates the file and closes it again; Prepare is not called.
    OpenSqliteStore(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Stamping a higher user_version from outside makes the reopen throw StoreError.
    sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(OpenSqliteStore(file), StoreError);
    fs::remove_all(pattern);
}

TEST(SqliteStore, AFileThatCannotBeOpenedIsAStoreError) {
    EXPECT_THROW(OpenSqliteStore("/nonexistent-folder/board.sqlite"), StoreError);
}

}  // namespace

namespace {

// A file of an earlier version has its runs counted by yen when opened, so
// that ranks come from the counts.
TEST(SqliteStore, AnEarlierFileGetsItsRunsCountedForRanks) {
    char pattern[] = "/tmp/board-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "board.sqlite";
    {
        auto store = OpenSqliteStore(file);
        for (int i = 0; i < 5; ++i) {
            // Runs 1 to 5 hold 0, 100, 200, 0 and 100, each under a different digest.
            store->Insert(MakeRun("p", 100 * (i % 3), 1, "2026-12-16", "d" + std::to_string(i)));
        }
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Emptying yen_counts and stamping user_version 1 makes the file look earlier, so the reopen
    // has to rebuild the counts before ranks come out right.
    sqlite3_exec(db, "DELETE FROM yen_counts; PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto store = OpenSqliteStore(file);
    // Yen 0, 100, 200, 0, 100: run 3 (200) is first, runs 1 and 4 (0) share rank 4.
    EXPECT_EQ(store->Get(3)->rank, 1);
    // Runs 2 and 5 both hold 100 and share rank 2, which is why the zeros start at 4.
    EXPECT_EQ(store->Get(2)->rank, 2);
    EXPECT_EQ(store->Get(1)->rank, 4);
    EXPECT_EQ(store->Get(4)->rank, 4);
    fs::remove_all(pattern);
}

}  // namespace
