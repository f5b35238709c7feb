// The store's contract, as a table any store must pass: today SQLite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "board/store/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

struct StoreMaker {
    const char* name;
    std::function<std::unique_ptr<Store>(const fs::path& folder)> open;
};

void PrintTo(const StoreMaker& maker, std::ostream* out) {
    *out << maker.name;
}

const StoreMaker kStores[] = {
    {"sqlite", [](const fs::path& folder) { return OpenSqliteStore(folder / "board.sqlite"); }},
};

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
        char pattern[] = "/tmp/board-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        store = GetParam().open(folder);
    }
    void TearDown() override {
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
    EXPECT_EQ(got, expected);
    EXPECT_EQ(store->Top({}, 2).size(), 2u);

    struct FilterCase {
        ScoreFilter filter;
        std::vector<std::string> names;
    };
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
    EXPECT_EQ(store->Top({}, 100).size(), 13u + 4u * 12u);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::ValuesIn(kStores),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(SqliteStore, AFileThatCannotBeOpenedIsAStoreError) {
    EXPECT_THROW(OpenSqliteStore("/nonexistent-folder/board.sqlite"), StoreError);
}

}  // namespace
