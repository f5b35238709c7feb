// The lines of an export file: what is written is read back, and what an
// import cannot take is refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "board/transfer/run_line.h"

namespace {

// This is a round trip with awkward values: a name with quotes and non-ASCII characters, the
// largest 32-bit seed, a leap second in the date, and keys spanning several lines.
TEST(RunLine, WhatIsWrittenIsReadBack) {
    ::Run run;
    run.id = 7;
    run.name = "Ren\u00e9 \"ドロモカ\"";
    run.yen = 123400;
    run.ending = "bad";
    run.seed = 4294967295u;
    run.date = "2026-12-16T23:59:60Z";
    run.day = "2026-12-16";
    run.passes = 5408;
    run.version = "1.0.0";
    run.digest = "not written";
    run.keys = "# seed: 4294967295\n2\n1 Z\n";
    const std::string line = RunLine(run);
    // Newlines inside the keys must come out escaped, since an export file holds one run per line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The digest is left out of the line, so it is not compared after reading back.
    EXPECT_EQ(line.find("not written"), std::string::npos);
    ::Run back;
    std::string error;
    ASSERT_TRUE(ReadRunLine(line, back, error)) << error;
    EXPECT_EQ(back.id, run.id);
    EXPECT_EQ(back.name, run.name);
    EXPECT_EQ(back.yen, run.yen);
    EXPECT_EQ(back.ending, run.ending);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.date, run.date);
    EXPECT_EQ(back.day, run.day);
    EXPECT_EQ(back.keys, run.keys);
}

TEST(RunLine, RefusesWhatIsNotARun) {
    const std::string good =
        R"("name":"a","yen":1,"ending":"bad","seed":3,"date":"2026-12-16T12:00:00Z","keys":"1 Z")";
    // Each bad line is paired with text its error must contain. The id must be present, positive
    // and a number rather than a string, and 2^53 is refused. Keys may not hold NUL, yen may not
    // be negative, the seed must fit in 32 bits, and the date must be a real time in the T...Z
    // form.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a JSON object"},
        {"[1]", "not a JSON object"},
        {"{" + good + "}", "\"id\""},
        {R"({"id":0,)" + good + "}", "\"id\""},
        {R"({"id":-3,)" + good + "}", "\"id\""},
        {R"({"id":"1",)" + good + "}", "\"id\""},
        {R"({"id":9007199254740992,)" + good + "}", "\"id\""},
        {R"({"id":1,"name":"a","yen":1,"ending":"bad","seed":3,"date":"2026-12-16T12:00:00Z","keys":"# a\u0000b\n1 Z"})",
         "NUL"},
        {R"({"id":1,"name":"a","yen":1,"ending":"bad","seed":3,"date":"2026-12-16T12:00:00Z"})",
         "\"keys\""},
        {R"({"id":1,"name":"a","yen":-1,"ending":"bad","seed":3,"date":"2026-12-16T12:00:00Z","keys":""})",
         "\"yen\""},
        {R"({"id":1,"name":"a","yen":1,"ending":"bad","seed":4294967296,"date":"2026-12-16T12:00:00Z","keys":""})",
         "out of range"},
        {R"({"id":1,"name":"a","yen":1,"ending":"bad","seed":3,"date":"2026-02-30T12:00:00Z","keys":""})",
         "\"date\""},
        {R"({"id":1,"name":"a","yen":1,"ending":"bad","seed":3,"date":"2026-12-16 12:00:00","keys":""})",
         "\"date\""},
        {R"({"id":1,"name":"a","yen":1,"ending":"bad","seed":3,"date":"2026-12-16T25:00:00Z","keys":""})",
         "\"date\""},
    };
    for (const auto& [line, reason] : cases) {
        ::Run run;
        std::string error;
        EXPECT_FALSE(ReadRunLine(line, run, error)) << line;
        // Both the refusal and its reason are checked, so a line refused for the wrong field still
        // fails.
        EXPECT_NE(error.find(reason), std::string::npos) << line << ": " << error;
    }
}

}  // namespace
