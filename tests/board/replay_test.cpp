// One replay of one recording, in this process: the verdicts.
#include "board/verify/replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string StandingStill(unsigned seed) {
    return "# seed: " + std::to_string(seed) + "\n2\n1 Z\n2\n1 Z\n5410\n";
}

TEST(Replay, AWholeRoundGivesItsMoneyAndEnding) {
    const Verdict verdict = ReplayRecording(StandingStill(11));
    ASSERT_TRUE(verdict.ok) << verdict.message;
    EXPECT_EQ(verdict.yen, 0);
    EXPECT_EQ(verdict.ending, "bad");
    EXPECT_EQ(verdict.seed, 11u);
    EXPECT_EQ(verdict.passes, 5408);
    EXPECT_EQ(verdict.version, DOROMOKA_VERSION);
    EXPECT_EQ(verdict.digest.size(), 64u);
}

TEST(Replay, TheSameRunHasTheSameDigestWhateverItsCommentsAndTail) {
    const Verdict plain = ReplayRecording(StandingStill(5));
    const Verdict annotated =
        ReplayRecording("# made by hand\n" + StandingStill(5) + "# the end\n300\n1 Z\n");
    const Verdict split = ReplayRecording("# seed: 5\n1\n1\n1 Z\n2\n1 Z\n5000\n410\n");
    const Verdict otherSeed = ReplayRecording(StandingStill(6));
    ASSERT_TRUE(plain.ok && annotated.ok && split.ok && otherSeed.ok);
    EXPECT_EQ(annotated.digest, plain.digest);
    EXPECT_EQ(split.digest, plain.digest);
    EXPECT_NE(otherSeed.digest, plain.digest);
}

TEST(Replay, KeysThatChangeNoStateChangeNoDigest) {
    const Verdict plain = ReplayRecording(StandingStill(5));
    // DOWN held on the title and in the passes the hero stands still at the
    // edge changes nothing the game keeps; RIGHT held there moves the hero.
    const Verdict idle = ReplayRecording("# seed: 5\n2 DOWN\n1 Z\n2\n1 Z\n5410\n");
    const Verdict moved = ReplayRecording("# seed: 5\n2\n1 Z\n2\n1 Z\n300\n20 RIGHT\n5090\n");
    ASSERT_TRUE(plain.ok && idle.ok && moved.ok);
    EXPECT_EQ(idle.digest, plain.digest);
    EXPECT_NE(moved.digest, plain.digest);
}

TEST(Replay, RefusalsSayWhyInOneLine) {
    struct Case {
        std::string keys;
        const char* says;
    };
    const Case cases[] = {
        {"1 Q\n", "line 1"},
        {"", "ends before its first round"},
        {"# seed: 1\n2\n1 Z\n2\n1 Z\n100\n", "ends before its first round"},
        {"# seed: 1\n40000\n", "30000 passes"},
        {"0\n", "line 1"},
    };
    for (const Case& each : cases) {
        const Verdict verdict = ReplayRecording(each.keys);
        SCOPED_TRACE(each.keys);
        EXPECT_FALSE(verdict.ok);
        EXPECT_NE(verdict.message.find(each.says), std::string::npos) << verdict.message;
        EXPECT_EQ(verdict.message.find('\n'), std::string::npos);
    }
}

TEST(Replay, ARecordingWithoutASeedLinePlaysSeedOne) {
    const Verdict verdict = ReplayRecording("2\n1 Z\n2\n1 Z\n5410\n");
    ASSERT_TRUE(verdict.ok);
    EXPECT_EQ(verdict.seed, 1u);
    EXPECT_EQ(verdict.digest, ReplayRecording(StandingStill(1)).digest);
}

}  // namespace

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A worker replays run after run: nothing of one may reach the next.
TEST(Replay, RunsInOneProcessDoNotTouchEachOther) {
    const std::string collect = ReadFile("tests/board/collect_then_stand.keys");
    ASSERT_FALSE(collect.empty());
    const Verdict first = ReplayRecording(collect);
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.yen, 400);  // what doromoka-sim's trace shows when the ending begins
    // A run left with Z held down and money taken, then the same run again.
    const Verdict held = ReplayRecording("# seed: 3\n2\n1 Z\n2\n1 Z\n5409\n1 Z\n");
    ASSERT_TRUE(held.ok) << held.message;
    const Verdict again = ReplayRecording(collect);
    EXPECT_EQ(again.yen, first.yen);
    EXPECT_EQ(again.passes, first.passes);
    EXPECT_EQ(again.digest, first.digest);
}

}  // namespace
