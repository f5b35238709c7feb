// Finished rounds kept in the background: every run handed over is written,
// in order, even when the writer is ended at once; what became of each is
// taken back in the same order; a run that cannot be written says so in
// one line and keeps nothing.
#include "app/kept_runs_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/kept_runs_store.h"
#include "tests/app/scratch_files.h"

namespace {

KeptRun Taken(int yen, int minute) {
    char date[32];
    std::snprintf(date, sizeof date, "2026-12-16 08:%02d:00", minute);
    return KeptRun{.yen = yen, .good = false, .date = date, .version = "1.0.0", .recording = ""};
}

TEST(KeptRunsWriter, WritesEveryRunInTurnAndGivesBackEachOutcomeInOrder) {
    const ScratchFolder temp("doromoka-writer");
    const std::string folder = temp.File("runs");
    KeptRunsWriter writer(folder);
    // More than fit the table: the later, poorer ones rank nowhere.
    const int yens[] = {300, 500, 100, 400, 200, 900, 800, 700, 600, 1000, 50, 60};
    for (int i = 0; i < 12; ++i) {
        writer.Keep(Taken(yens[i], i), "# run " + std::to_string(i) + "\n");
    }
    writer.Finish();
    EXPECT_FALSE(writer.Writing());
    const int ranks[] = {1, 1, 3, 2, 4, 1, 2, 3, 4, 1, 0, 0};
    std::vector<KeptRun> last;
    for (const int rank : ranks) {
        const std::optional<KeptRunsWriter::Outcome> outcome = writer.Take();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->rank, rank);
        last = outcome->table;
    }
    EXPECT_FALSE(writer.Take().has_value());
    ASSERT_EQ(last.size(), 10u);
    EXPECT_EQ(last.front().yen, 1000);
    EXPECT_EQ(last.back().yen, 100);
    EXPECT_EQ(KeptRunsStore(folder).Load(), last);
}

TEST(KeptRunsWriter, EndedAtOnceItStillWritesEveryRunHandedOver) {
    const ScratchFolder temp("doromoka-writer");
    const std::string folder = temp.File("runs");
    {
        KeptRunsWriter writer(folder);
        for (int i = 0; i < 5; ++i) {
            writer.Keep(Taken(100 * (i + 1), i), "# run " + std::to_string(i) + "\n");
        }
    }
    const KeptRunsStore store(folder);
    const std::vector<KeptRun> table = store.Load();
    ASSERT_EQ(table.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const KeptRun& run = table[static_cast<std::size_t>(i)];
        EXPECT_EQ(run.yen, 100 * (5 - i));
        EXPECT_EQ(ReadText(store.PathOf(run)), "# run " + std::to_string(4 - i) + "\n");
    }
}

TEST(KeptRunsWriter, ARunThatCannotBeWrittenSaysSoInOneLine) {
    const ScratchFolder temp("doromoka-writer");
    WriteText(temp.File("file"), "x");
    KeptRunsWriter writer(temp.File("file") + "/runs");
    testing::internal::CaptureStderr();
    writer.Keep(Taken(100, 0), "# k\n");
    writer.Finish();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::optional<KeptRunsWriter::Outcome> outcome = writer.Take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->rank, 0);
    EXPECT_TRUE(outcome->table.empty());
}

}  // namespace
