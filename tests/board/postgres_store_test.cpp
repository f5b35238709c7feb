// What only the PostgreSQL store does: the rule that tells its addresses
// from files, the bounds it adds to them, its schema's versions, and a
// database out of reach. The cases that need a server run when
// DOROMOKA_TEST_POSTGRES names one (see test_postgres.h).
#include "board/store/postgres_store.h"

#include <gtest/gtest.h>

#include <pqxx/pqxx>
#include <thread>
#include <vector>

#include "board/store/open_store.h"
#include "board/store/postgres_address.h"
#include "tests/board/test_postgres.h"

namespace {

TEST(PostgresAddress, TellsConnectionStringsFromFiles) {
    const std::pair<const char*, bool> cases[] = {
        {"postgresql://board@db.example:5432/board", true},
        {"postgres://localhost/board", true},
        {"host=/run/postgresql dbname=board", true},
        {"dbname = board", true},
        {"service=board", true},
        {"board.sqlite", false},
        {"/var/lib/doromoka/board.sqlite", false},
        {"./host=x", false},
        {"colour=blue", false},  // not a libpq keyword: a file of that name
        {"postgresql:board", false},
        {"", false},
    };
    for (const auto& [database, postgres] : cases) {
        EXPECT_EQ(IsPostgresAddress(database), postgres) << database;
    }
}

TEST(PostgresAddress, AddsBoundsWhereTheAddressSetsNone) {
    const std::string bounded =
        BoundedConnectionString("postgresql://board@127.0.0.1:5432/b?connect_timeout=9");
    for (const char* expected :
         {"host='127.0.0.1'", "port='5432'", "dbname='b'", "user='board'", "connect_timeout='9'",
          "keepalives='1'", "tcp_user_timeout=", "statement_timeout="}) {
        EXPECT_NE(bounded.find(expected), std::string::npos) << expected << " in " << bounded;
    }
    EXPECT_EQ(bounded.find("connect_timeout='3'"), std::string::npos);
    // The address's own server options come after the board's, so they win.
    const std::string own = BoundedConnectionString("dbname=b options='-c work_mem=8MB'");
    EXPECT_NE(own.find("client_min_messages=warning -c work_mem=8MB'"), std::string::npos) << own;
    // Quotes and backslashes in a value survive the round trip.
    const std::string quoted = BoundedConnectionString("dbname='it\\'s' password='a\\\\b'");
    EXPECT_NE(quoted.find("dbname='it\\'s'"), std::string::npos) << quoted;
    EXPECT_THROW(BoundedConnectionString("postgresql://[::1"), StoreError);
    EXPECT_THROW(BoundedConnectionString("host"), StoreError);
}

TEST(PostgresAddress, MessagesNeverShowThePassword) {
    const std::string shown = ShownDatabase("postgresql://board:s3cret@127.0.0.1/b");
    EXPECT_EQ(shown.find("s3cret"), std::string::npos);
    EXPECT_NE(shown.find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(ShownDatabase("board.sqlite"), "board.sqlite");
}

TEST(PostgresStore, ADatabaseOutOfReachIsUnavailableAtOnceAndForNow) {
    // Nothing listens on port 1 of this machine: refused at once.
    const auto store = OpenStore("postgresql://board@127.0.0.1:1/board", 2);
    EXPECT_THROW(store->Top({}, 10), StoreUnavailable);  // before Prepare
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW(store->Prepare(), StoreUnavailable);
    }
    try {
        store->Prepare();
    } catch (const StoreUnavailable& e) {
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
}

class PostgresServer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (TestPostgres().empty()) {
            GTEST_SKIP() << "DOROMOKA_TEST_POSTGRES names no server";
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        address = TestPostgresDatabase(std::string("t_") + test->name());
    }
    std::string address;
};

TEST_F(PostgresServer, BoardsStartingTogetherMakeTheSchemaOnce) {
    std::vector<std::unique_ptr<Store>> stores;
    for (int i = 0; i < 4; ++i) {
        stores.push_back(OpenPostgresStore(address, 1));
    }
    std::vector<std::thread> threads;
    for (auto& store : stores) {
        threads.emplace_back([&store] { store->Prepare(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    pqxx::connection connection(address);
    pqxx::nontransaction work(connection);
    EXPECT_EQ(work.exec("SELECT count(*), max(version) FROM schema_version")[0][0].as<int>(), 1);
    EXPECT_EQ(work.exec("SELECT version FROM schema_version")[0][0].as<int>(), 3);
}

TEST_F(PostgresServer, ANewerSchemaIsRefusedForGood) {
    OpenPostgresStore(address, 1)->Prepare();
    {
        pqxx::connection connection(address);
        pqxx::nontransaction work(connection);
        work.exec("UPDATE schema_version SET version = 99");
    }
    const auto store = OpenPostgresStore(address, 1);
    try {
        store->Prepare();
        FAIL() << "a newer schema was taken";
    } catch (const StoreUnavailable& e) {
        FAIL() << "a newer schema is not a matter of waiting: " << e.what();
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("version 99"), std::string::npos) << e.what();
    }
}

}  // namespace
