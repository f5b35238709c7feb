// The table of kept runs: its order, its file (read, written whole or not
// at all, set aside when it is not one), the recordings kept and removed
// beside it, and the session's recording in memory that a kept run is made
// of (the same key script --record writes, recorded without allocating).
#include "app/kept_runs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/kept_runs_store.h"
#include "replay/key_recorder.h"
#include "replay/script_keys.h"
#include "replay/session_recording.h"
#include "tests/app/scratch_files.h"
#include "tests/counting_new.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of this test's own.
class TempFolder : public ScratchFolder {
  public:
    // Each instance gets its own scratch folder, so cases that build several stores never share
    // files.
    TempFolder() : ScratchFolder("doromoka-runs") {}
};

// The ending counts as good at 200000 yen or more, matching the game's split; the recording name
// defaults to empty for runs only ranked, not stored.
KeptRun Taken(int yen, const std::string& date, const std::string& recording = "") {
    return KeptRun{.yen = yen,
                   .good = yen >= 200000,
                   .date = date,
                   .version = "1.0.0",
                   .recording = recording};
}

// A timestamp that differs only in its zero-padded minute, so text order and time order agree for
// minutes 0 to 59.
std::string Date(int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-16 07:%02d:00", minute);
    return text;
}

// Yen descends, and equal yen goes by the earlier date: c (minute 1) comes before a (minute 5).
// Negative takings rank last.
TEST(KeptRunOrder, MoreYenFirstThenTheEarlierDate) {
    std::vector<KeptRun> runs;
    InsertKeptRun(runs, Taken(1000, Date(5), "a.keys"));
    InsertKeptRun(runs, Taken(3000, Date(6), "b.keys"));
    InsertKeptRun(runs, Taken(1000, Date(1), "c.keys"));
    InsertKeptRun(runs, Taken(-400, Date(0), "d.keys"));
    std::vector<std::string> order;
    for (const KeptRun& run : runs) {
        order.push_back(run.recording);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b.keys", "c.keys", "a.keys", "d.keys"}));
}

// The table holds 1000 to 10000 yen. 20000 ranks 1. 10000 ties the best and ranks after it, 2.
// 5500 falls between 6000 and 5000, rank 6. 1000 would be eleventh behind the kept 1000, so 0,
// like 0 yen.
TEST(KeptRunOrder, ATieRanksAfterTheRunKeptFirstAndTheEleventhDropsOut) {
    std::vector<KeptRun> runs;
    for (int i = 0; i < 10; ++i) {
        InsertKeptRun(runs, Taken(1000 * (i + 1), Date(i), "r" + std::to_string(i) + ".keys"));
    }
    struct Case {
        int yen;
        int rank;
    };
    for (const Case& c :
         {Case{20000, 1}, Case{10000, 2}, Case{5500, 6}, Case{1000, 0}, Case{0, 0}}) {
        // Date(30) is later than every kept run's, so each tie ranks after the run already kept.
        EXPECT_EQ(RankAmong(runs, Taken(c.yen, Date(30))), c.rank) << c.yen;
    }
    // Inserting into a full table returns the runs pushed out, here the 1000-yen one, so the
    // caller can remove their recordings.
    const std::vector<KeptRun> dropped = InsertKeptRun(runs, Taken(5500, Date(30), "new.keys"));
    ASSERT_EQ(runs.size(), kKeptRunCount);
    EXPECT_EQ(runs[5].recording, "new.keys");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].recording, "r0.keys");
}

// A header line alone is a valid, empty table.
TEST(KeptRunTable, ReadsWhatItWrites) {
    std::vector<KeptRun> runs = {Taken(213400, Date(1), "run-20261216-070100.keys"),
                                 Taken(-200, Date(2), "run-20261216-070200.keys")};
    std::vector<KeptRun> read;
    std::string error;
    ASSERT_TRUE(ParseKeptRuns(FormatKeptRuns(runs), read, error)) << error;
    EXPECT_EQ(read, runs);
    EXPECT_TRUE(ParseKeptRuns("# doromoka kept runs\n", read, error));
    EXPECT_TRUE(read.empty());
}

TEST(KeptRunTable, RefusesWhatIsNotATableNamingTheLine) {
    const std::string head = "# doromoka kept runs\n";
    const std::string good = "100\tbad\t2026-12-16 07:00:00\t1.0.0\trun-1.keys\n";
    std::string eleven = head;
    for (int i = 0; i < 11; ++i) {
        eleven += "100\tbad\t2026-12-16 07:00:00\t1.0.0\trun-" + std::to_string(i) + ".keys\n";
    }
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"", "not a table"},
        {"volume=80\n", "not a table"},
        {head + "100 bad 2026-12-16 07:00:00 1.0.0 run.keys\n", "line 2: not five fields"},
        {head + "1e5\tbad\t2026-12-16 07:00:00\t1.0.0\trun.keys\n", "line 2: the yen"},
        {head + "99999999999\tbad\t2026-12-16 07:00:00\t1.0.0\trun.keys\n", "line 2: the yen"},
        {head + "100\tugly\t2026-12-16 07:00:00\t1.0.0\trun.keys\n", "line 2: the ending"},
        {head + "100\tbad\tyesterday\t1.0.0\trun.keys\n", "line 2: the date"},
        {head + "100\tbad\t2026-12-16 07:00:00\t\trun.keys\n", "line 2: the version"},
        {head + "100\tbad\t2026-12-16 07:00:00\t1.0.0\t../../.bashrc\n", "line 2: the recording"},
        {head + "100\tbad\t2026-12-16 07:00:00\t1.0.0\t/etc/passwd\n", "line 2: the recording"},
        {head + "100\tbad\t2026-12-16 07:00:00\t1.0.0\t.hidden\n", "line 2: the recording"},
        {head + good + good, "line 3: the recording is named twice"},
        {eleven, "line 12: more than 10"},
    };
    for (const Case& c : cases) {
        // Pre-filled, so that a refusal which cleared or half-filled the output would show.
        std::vector<KeptRun> runs = {Taken(1, Date(0), "x.keys")};
        std::string error;
        EXPECT_FALSE(ParseKeptRuns(c.text, runs, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The error must stay on one line, so a refusal prints as a single line of standard error.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(runs.size(), 1u) << "a refused table changes nothing";
    }
}

// (The yen's words: tests/texts/money_test.cpp.)
TEST(KeptRunTable, TheRanksReplayNames) {
    EXPECT_EQ(KeptRunRank("best"), 1);
    EXPECT_EQ(KeptRunRank("1"), 1);
    EXPECT_EQ(KeptRunRank("10"), 10);
    // Only "best" and the plain decimals 1 to 10 are ranks: leading zeros, out-of-range numbers,
    // negatives, the empty string and anything shaped like a file name are not.
    for (const char* other : {"0", "11", "01", "best.keys", "./best", "", "-1"}) {
        EXPECT_FALSE(KeptRunRank(other).has_value()) << other;
    }
}

TEST(KeptRunsFolder, UnderXdgDataHomeElseHome) {
    // getenv's pointer may be overwritten by a later setenv, so both values are copied before the
    // test changes them and restored at the end.
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepData = oldData ? oldData : "";
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(KeptRunsFolder(), "/data/doromoka/runs");
    // A relative XDG_DATA_HOME is ignored and HOME is used instead; with neither set the folder is
    // empty.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(KeptRunsFolder(), "/home/p/.local/share/doromoka/runs");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(KeptRunsFolder(), "");
    oldData ? setenv("XDG_DATA_HOME", keepData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

// Keep returns the new run's rank, 1 to 10, or 0 when it is not kept. Each run here takes less
// than the one before, so they rank 1 to 10 in turn. Each recording is named after its run's date
// and time.
TEST(KeptRunsStore, KeepsTheTenBestWithTheirRecordingsAndRemovesTheRest) {
    TempFolder temp;
    const std::string folder = temp.File("runs");
    const KeptRunsStore store(folder);
    std::vector<KeptRun> table;
    for (int i = 0; i < 10; ++i) {
        const int rank =
            store.Keep(Taken(1000 * (10 - i), Date(i)), "# run " + std::to_string(i) + "\n", table);
        EXPECT_EQ(rank, i + 1);
    }
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[0].recording, "run-20261216-070000.keys");
    EXPECT_EQ(ReadText(store.PathOf(table[0])), "# run 0\n");
    EXPECT_EQ(store.Load(), table);
    // Below all ten: nothing changes.
    EXPECT_EQ(store.Keep(Taken(500, Date(20)), "# poor\n", table), 0);
    // The poor run left no file behind.
    EXPECT_EQ(Names(folder).size(), 12u);  // ten recordings, the table and its lock
    // Third: the tenth drops out, and its recording goes with it.
    const std::string tenth = store.PathOf(table[9]);
    // 8500 lands after 10000 and 9000, so rank 3; the 1000-yen run drops out and its file is
    // deleted, keeping the count at twelve.
    EXPECT_EQ(store.Keep(Taken(8500, Date(21)), "# third\n", table), 3);
    EXPECT_FALSE(fs::exists(tenth));
    EXPECT_EQ(ReadText(store.PathOf(table[2])), "# third\n");
    EXPECT_EQ(Names(folder).size(), 12u);
    EXPECT_EQ(store.Load(), table);
}

// The second run of the same second gets a "-2" suffix; it took more yen, so it ranks first.
TEST(KeptRunsStore, TwoRunsEndingInTheSameSecondGetTwoFiles) {
    TempFolder temp;
    const KeptRunsStore store(temp.Path());
    std::vector<KeptRun> table;
    store.Keep(Taken(100, Date(0)), "# one\n", table);
    store.Keep(Taken(200, Date(0)), "# two\n", table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].recording, "run-20261216-070000-2.keys");
    EXPECT_EQ(ReadText(store.PathOf(table[0])), "# two\n");
    EXPECT_EQ(ReadText(store.PathOf(table[1])), "# one\n");
}

// A table that is not one: one line on standard error, set aside under a
// new name (never deleted, never overwritten), and the next run is kept.
TEST(KeptRunsStore, ACorruptOrForeignTableIsSetAsideInOneLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"corrupt", "# doromoka kept runs\n100\tbad\n"},
        {"foreign", "<html>not ours</html>\n"},
        {"binary", std::string("\0\x01\x02\xff", 4)},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const KeptRunsStore store(temp.Path());
        WriteText(store.TablePath(), c.text);
        WriteText(store.TablePath() + ".corrupt", "an older one");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(store.Load().empty()) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("set aside as " + store.TablePath() + ".corrupt-2"), std::string::npos)
            << said;
        EXPECT_EQ(ReadText(store.TablePath() + ".corrupt-2"), c.text);
        EXPECT_EQ(ReadText(store.TablePath() + ".corrupt"), "an older one");
        std::vector<KeptRun> table;
        EXPECT_EQ(store.Keep(Taken(100, Date(0)), "# k\n", table), 1);
        EXPECT_EQ(store.Load().size(), 1u);
    }
}

// A directory at the table's path is moved aside whole, under the first ".corrupt" name.
TEST(KeptRunsStore, AFolderInTheTablesPlaceIsSetAsideToo) {
    TempFolder temp;
    const KeptRunsStore store(temp.Path());
    fs::create_directory(store.TablePath());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store.Load().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(store.TablePath() + ".corrupt"));
}

// A regular file stands where a parent folder must be, so the runs folder cannot be made: Keep
// keeps nothing and says so in one line.
TEST(KeptRunsStore, AFolderThatCannotBeMadeKeepsNothingInOneLine) {
    TempFolder temp;
    WriteText(temp.File("file"), "x");
    const KeptRunsStore store(temp.File("file") + "/runs");
    std::vector<KeptRun> table;
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.Keep(Taken(100, Date(0)), "# k\n", table), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Killed at any moment while it writes, the table is the old one or the new
// one, whole: never half of one, never none once there was one.
TEST(KeptRunsStore, ATableKilledWhileWrittenIsTheOldOrTheNewWhole) {
    TempFolder temp;
    const KeptRunsStore store(temp.Path());
    std::vector<KeptRun> table;
    ASSERT_EQ(store.Keep(Taken(1, Date(0)), "# first\n", table), 1);
    std::vector<std::string> seen;
    // The kill comes after a delay growing from 1 ms by 1.5 ms per attempt, up to about 60 ms, to
    // land at many points of a write.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves the loop; only SIGKILL ends it, so it never returns into the test
        // framework.
        if (child == 0) {
            // Keeps ever better runs as fast as it can until killed.
            std::vector<KeptRun> runs;
            for (int yen = 2;; ++yen) {
                store.Keep(Taken(yen, Date(0)), "# run\n", runs);
            }
        }
        usleep(static_cast<useconds_t>(1000 + attempt * 1500));
        kill(child, SIGKILL);
        // Reaping the child first means the table is read only once nothing writes it.
        waitpid(child, nullptr, 0);
        const std::string text = ReadText(store.TablePath());
        std::vector<KeptRun> runs;
        std::string error;
        ASSERT_TRUE(ParseKeptRuns(text, runs, error)) << error << "\n" << text;
        ASSERT_FALSE(runs.empty());
        seen.push_back(std::to_string(runs[0].yen));
        for (const KeptRun& run : runs) {
            // Each run in the table must still have its recording, so a table is never left naming
            // a file already removed.
            EXPECT_TRUE(fs::exists(store.PathOf(run))) << "a kept run lost its recording";
        }
    }
    // The last attempt waited longest, so by then some child must have replaced the first table.
    EXPECT_NE(seen.back(), "1") << "the writer never got a table written";
}

// The session's recording in memory is the key script --record writes.
TEST(SessionRecording, IsTheScriptTheRecorderWritesAndGrowsOnlyBetweenRounds) {
    // The file recorder and the in-memory recording start from the same seed and are fed the same
    // passes, so their scripts must match byte for byte.
    TempFolder temp;
    KeyRecorder file;
    std::string error;
    ASSERT_TRUE(file.Open(temp.File("rec.keys"), false, 42, error)) << error;
    SessionRecording memory(42);
    // Indexed by key code; each pass clears it, then sets the listed codes.
    char keys[256] = {};
    const auto pass = [&](std::initializer_list<int> down) {
        std::fill(std::begin(keys), std::end(keys), 0);
        for (int code : down) {
            keys[code] = 1;
        }
        file.Record(HeldScriptKeys(keys));
        memory.Record(HeldScriptKeys(keys));
    };
    // Idle passes, then Z, then two keys held, build up runs before allocations are counted.
    for (int i = 0; i < 30; ++i) {
        pass({});
    }
    pass({key::Z});
    for (int i = 0; i < 5; ++i) {
        pass({key::Right, key::Down});
    }
    countingnew::allocations = 0;
    countingnew::counting = true;
    // The keys change every pass, so each pass closes a run and writes a line: the most a round
    // can write.
    for (int i = 0; i < 5400; ++i) {  // a whole round, the keys changing every pass
        pass({i % 2 == 0 ? key::Z : key::Left, key::Up, key::Down, key::Right});
    }
    countingnew::counting = false;
    EXPECT_EQ(countingnew::allocations, 0) << "recording a round allocated";
    file.Close();
    EXPECT_TRUE(memory.Whole());
    // Script includes the run in progress, which the file holds only after Close.
    EXPECT_EQ(memory.Script(), ReadText(temp.File("rec.keys")));
    EXPECT_EQ(memory.Script().rfind("# doromoka ", 0), 0u);
    // Between rounds it makes room for the next whole round.
    memory.MakeRoom();
    countingnew::counting = true;
    for (int i = 0; i < 5400; ++i) {
        pass({i % 2 == 0 ? key::Z : key::Left});
    }
    countingnew::counting = false;
    EXPECT_EQ(countingnew::allocations, 0);
    EXPECT_TRUE(memory.Whole());
}

}  // namespace
