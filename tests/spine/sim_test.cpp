// The headless runner's key scripts and command line.
#include <gtest/gtest.h>

#include "app/key_hold.h"
#include "app/sim/key_script.h"
#include "app/sim/sim_options.h"

namespace {

TEST(KeyScript, ReadsRunsOfPassesAndThenNoKeys) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a comment\n\n2\n1 Z\r\n  2\tz Right  \n", error)) << error;
    std::vector<std::vector<int>> seen;
    char keys[256];
    for (int pass = 0; pass < 6; ++pass) {
        script.Read(keys);
        std::vector<int> down;
        for (int k = 0; k < 256; ++k) {
            if (keys[k] != 0) {
                down.push_back(k);
            }
        }
        seen.push_back(down);
    }
    const std::vector<int> none;
    const std::vector<int> z = {key::Z};
    const std::vector<int> zRight = {key::Z, key::Right};
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{none, none, z, zRight, zRight, none}));
}

TEST(KeyScript, RejectsAnythingElseNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"1\n0 Z\n", "line 2"},    {"-3\n", "line 1"},
        {"5 Z SPACE\n", "line 1"}, {"\n\n1 Z # pressed\n", "line 3"},
        {"Z 5\n", "line 1"},       {"99999999999 Z\n", "line 1"},
        {"1.5\n", "line 1"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

bool Parse(std::vector<const char*> args, SimOptions& options, std::string& error) {
    args.insert(args.begin(), "doromoka-sim");
    return ParseSimOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(SimOptions, ReadsEveryOption) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "600", "--seed", "4294967295", "--keys", "k.txt", "--trace", "-",
                       "--shot", "1:a.png", "--shot", "600:b c.png"},
                      options, error))
        << error;
    EXPECT_EQ(options.frames, 600);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.keysPath, "k.txt");
    EXPECT_EQ(options.tracePath, "-");
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_EQ(options.shots[1].pass, 600);
    EXPECT_EQ(options.shots[1].path, "b c.png");
}

TEST(SimOptions, DefaultsToSeedOne) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "0"}, options, error));
    EXPECT_EQ(options.seed, 1u);
    EXPECT_TRUE(options.keysPath.empty());
}

TEST(SimOptions, RejectsMalformedOptions) {
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"--seed", "3"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames", "5", "--seed", "4294967296"},
        {"--frames", "5", "--frames", "6"},
        {"--frames", "5", "--shot", "6:a.png"},
        {"--frames", "5", "--shot", "0:a.png"},
        {"--frames", "5", "--shot", "a.png"},
        {"--frames", "5", "--shot", "3:"},
        {"--frames", "5", "--speed", "2"},
    };
    for (const auto& args : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
