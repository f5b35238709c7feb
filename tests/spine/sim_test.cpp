// The headless runner's key scripts and command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/sim/sim_options.h"
#include "common/key_hold.h"
#include "kit/bounded_read.h"
#include "kit/excerpt.h"
#include "replay/key_script.h"

namespace {

TEST(KeyScript, ReadsRunsOfPassesAndThenNoKeys) {
    KeyScript script;
    std::string error;
    // The script runs two passes with no keys, then one pass with Z (the CRLF ending is accepted),
    // then two passes with Z and Right, which adds up to five passes. The comment line and the
    // blank line add no passes. Key names match in any letter case, and spaces or tabs separate
    // the words, including around the line.
    ASSERT_TRUE(script.Parse("# a comment\n\n2\n1 Z\r\n  2\tz Right  \n", error)) << error;
    std::vector<std::vector<int>> seen;
    std::vector<bool> finished;
    char keys[256];
    // Six passes are read, one more than the script holds, so the sixth read shows that the keys
    // all come up once the script has ended. Finished is sampled before each Read, so it turns
    // true only after the fifth pass has been consumed.
    for (int pass = 0; pass < 6; ++pass) {
        finished.push_back(script.Finished());
        script.Read(keys);
        std::vector<int> down;
        for (int k = 0; k < 256; ++k) {
            // Only non-zero bytes count as held keys.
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
    // Finished once the fifth pass, the last of the script, has been read.
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false, false, false, true}));

    // A script made only of comments, even one holding a seed line, has no passes, so it is
    // finished before the first Read.
    KeyScript empty;
    ASSERT_TRUE(empty.Parse("# seed: 3\n", error)) << error;
    EXPECT_TRUE(empty.Finished());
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
    // Each case gets a fresh script and error string, so one case's result cannot leak into the
    // next.
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(KeyScript, StatesItsLimitsAndEchoesBadWordsShortAndEscaped) {
    struct Case {
        std::string text;
        std::string says;
    };
    // The cases are a pass count one past the cap of 1000000000, a comment line one byte past 512,
    // an escape sequence, an embedded NUL and a 500-byte key word. The bad bytes come back as
    // \xHH, and the long word is cut to 40 characters plus an ellipsis.
    const Case cases[] = {
        {"1000000001 Z\n", "line 1: '1000000001' is not a pass count from 1 to 1000000000"},
        {"1\n" + std::string(513, '#') + "\n", "line 2: longer than 512 bytes"},
        {"1 \x1b[2JZ\n", "unknown key '\\x1b[2JZ'"},
        {std::string("1 Z\0Q\n", 6), "unknown key 'Z\\x00Q'"},
        {"1 " + std::string(500, 'A') + "\n", "unknown key '" + std::string(40, 'A') + "…'"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Even the 500-byte key word must give a message under 200 bytes.
        EXPECT_LT(error.size(), 200u) << error;
        // No raw escape, NUL or newline may reach the message, so it prints as one line of plain
        // text.
        EXPECT_EQ(error.find_first_of(std::string("\x1b\0\n", 3)), std::string::npos) << error;
    }
    KeyScript script;
    std::string error;
    // Both limits are inclusive: a count of exactly 1000000000 and a line of exactly 512 bytes
    // both parse.
    EXPECT_TRUE(script.Parse("1000000000 Z\n" + std::string(512, '#') + "\n", error)) << error;
}

// The seed line: "# seed: S" with blanks allowed around S and after the '#',
// "seed:" in any letter case; the first one counts. A comment that begins
// with "seed:" but is no such line refuses the script, naming the line: a
// seed line touched by an editor never silently replays another game.
TEST(KeyScript, TakesItsSeedFromTheFirstSeedLineAndRefusesAMalformedOne) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> seed;
        const char* refusal;  // nullptr: the script parses
    };
    // Words that only look like a seed line, such as "# seed 5", "# seeds: 5" or a seed inside
    // another comment, are plain comments and give no seed. A value past 4294967295 is refused,
    // even after a valid seed line has been read. For example, "# Seed: 005" reads as 5.
    const Case cases[] = {
        {"# seed: 42\n60\n", 42u, nullptr},
        {"60\n1 Z\n", std::nullopt, nullptr},
        {"# seed: 0\n", 0u, nullptr},
        {"# seed: 4294967295\r\n", 4294967295u, nullptr},
        {"1\n# seed: 7\n2\n# seed: 8\n", 7u, nullptr},
        {"# seed:  5\n", 5u, nullptr},
        {"# seed: 5 \n", 5u, nullptr},
        {"# seed:5\t\r\n", 5u, nullptr},
        {" # seed: 5\n", 5u, nullptr},
        {"#seed: 5\n", 5u, nullptr},
        {"#   SEED: 5\n", 5u, nullptr},
        {"# Seed: 005\n", 5u, nullptr},
        {"# seed 5\n", std::nullopt, nullptr},
        {"# seeds: 5\n", std::nullopt, nullptr},
        {"# frames: 400 seed: 5\n", std::nullopt, nullptr},
        {"# recorded\n# seed: 4294967296\n", std::nullopt,
         "line 2: '# seed: 4294967296' is not a seed line"},
        {"# seed: 9\n# seed: 4294967296\n", std::nullopt, "line 2: '# seed: 4294967296'"},
        {"# seed: x\n", std::nullopt, "line 1: '# seed: x' is not"},
        {"# seed: -1\n", std::nullopt, "line 1: '# seed: -1'"},
        {"# seed: +5\n", std::nullopt, "line 1: '# seed: +5'"},
        {"# seed:\n", std::nullopt, "line 1: '# seed:'"},
        {"# seed: 8x\n", std::nullopt, "line 1: '# seed: 8x'"},
        {"# seed: 5 6\n", std::nullopt, "line 1: '# seed: 5 6'"},
        {"# seed: \x1b[2J\n", std::nullopt, "line 1: '# seed: \\x1b[2J'"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        const bool parsed = script.Parse(c.text, error);
        // A null refusal means the parse must succeed and Seed must match, where nullopt stands
        // for a script with no seed line.
        if (c.refusal == nullptr) {
            ASSERT_TRUE(parsed) << c.text << " -> " << error;
            EXPECT_EQ(script.Seed(), c.seed) << c.text;
        } else {
            EXPECT_FALSE(parsed) << c.text;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.text << " -> " << error;
        }
    }
}

TEST(KeyScript, AddsUpItsPasses) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# seed: 3\n2\n1 Z\n1000000000 LEFT\n", error)) << error;
    // 2 + 1 + 1000000000 passes gives 1000000003. The seed comment adds nothing.
    EXPECT_EQ(script.TotalPasses(), 1000000003);
    // Parsing again on the same object must reset the total, here to 0 for a comment-only script.
    ASSERT_TRUE(script.Parse("# only a comment\n", error)) << error;
    EXPECT_EQ(script.TotalPasses(), 0);
}

TEST(Excerpt, CutsLongInputAndEscapesWhatIsNotText) {
    // Text up to 40 characters stays as it is, and a 41st character cuts it to 40 plus "…".
    // Control bytes, DEL and bytes that are not valid UTF-8 (stray, overlong, cut short, or
    // encoding a C1 control) become \xHH. Well-formed multibyte characters pass through.
    const std::pair<std::string, std::string> cases[] = {
        {"Z", "Z"},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "…"},
        {"\x1b[31m", "\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\x7f", "tab\\x09here\\x7f"},
        {"ドロモカ", "ドロモカ"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc2\x9b", "\\xc2\\x9b"},  // a control character in UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},  // an overlong '/'
        {"\xe3\x83", "\\xe3\\x83"},  // a character cut short
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(kit::Excerpt(text), shown);
    }
    // A 10 << 20 = 10485760-byte input still gives 40 bytes plus the ellipsis's 3 UTF-8 bytes.
    EXPECT_EQ(kit::Excerpt(std::string(10 << 20, 'x')).size(), 40 + std::string("…").size());
}

// The class makes a uniquely named folder under the system temp directory and removes it, with
// everything in it, when the object is destroyed.
class TempFolder {
  public:
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "doromoka-sim-XXXXXX");
        // mkdtemp rewrites the trailing XXXXXX inside the buffer it is given, so it needs the
        // writable data of a non-const string.
        path = mkdtemp(name.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    // File("") yields the folder's own path, which the ReadAtMost test uses to check that folders
    // are refused.
    std::string File(const std::string& name) const { return (path / name).string(); }

  private:
    std::filesystem::path path;
};

TEST(ReadAtMost, ReadsUpToItsLimitAndRefusesMoreFoldersAndEndlessStreams) {
    TempFolder folder;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(folder.File("full")) << std::string(100, 'z');
    std::ofstream(folder.File("over")) << std::string(101, 'z');
    std::string text;
    std::string error;
    // The limit is inclusive: 100 bytes are accepted at a limit of 100, while the 101-byte file
    // below is refused.
    EXPECT_TRUE(ReadAtMost(folder.File("full"), 100, text, error)) << error;
    EXPECT_EQ(text, std::string(100, 'z'));

    // /dev/zero never reaches an end, so refusing it shows the reader stops once it passes the
    // limit instead of reading to the end of the stream.
    const std::pair<std::string, const char*> refused[] = {
        {folder.File("over"), "longer than 100 bytes"},
        {"/dev/zero", "longer than 100 bytes"},
        {folder.File(""), "folder"},
        {folder.File("none"), "No such file"},
    };
    for (const auto& [path, says] : refused) {
        EXPECT_FALSE(ReadAtMost(path, 100, text, error)) << path;
        EXPECT_NE(error.find(says), std::string::npos) << path << " -> " << error;
    }
}

// The helper puts the program name in front as argv[0], so each case lists only its options.
bool Parse(std::vector<const char*> args, SimOptions& options, std::string& error) {
    args.insert(args.begin(), "doromoka-sim");
    // args.data() gives the const char* array in the argc/argv shape that ParseSimOptions takes.
    return ParseSimOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(SimOptions, ReadsEveryOption) {
    SimOptions options;
    std::string error;
    // --shot may repeat, its path may hold a space, "-" passes through as the trace path, and the
    // seed takes the largest uint32 value.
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
    // A frame count of 0 is accepted, and leaving out --seed gives a seed of 1.
    ASSERT_TRUE(Parse({"--frames", "0"}, options, error));
    EXPECT_EQ(options.seed, 1u);
    EXPECT_TRUE(options.keysPath.empty());
}

TEST(SimOptions, RejectsMalformedOptions) {
    // The cases cover: no arguments at all (frames are required without keys), seed alone, a
    // missing frame value, a negative or non-numeric count, a seed past uint32, a repeated option,
    // a shot past the last frame or at pass 0, a shot with no colon or no path, and an unknown
    // option.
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
        // A failing case is labelled by its last argument, or by "(none)" when it has none.
        EXPECT_FALSE(Parse(args, options, error)) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(SimOptions, FramesAreOptionalWithAKeyScript) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--keys", "k.txt", "--shot", "900:a.png"}, options, error)) << error;
    // With --keys, frames stays -1 until the script's total is known, and seedGiven shows that no
    // --seed was passed.
    EXPECT_EQ(options.frames, -1);
    EXPECT_FALSE(options.seedGiven);
    // The shot is checked once the script's passes are known.
    options.frames = 899;
    EXPECT_FALSE(CheckShotPasses(options, error));
    EXPECT_NE(error.find("past the last pass (899)"), std::string::npos) << error;
    options.frames = 900;
    EXPECT_TRUE(CheckShotPasses(options, error));
}

TEST(SimOptions, TakesShortenedNamesAndValuesAfterAnEqualsSign) {
    SimOptions options;
    std::string error;
    // An unambiguous prefix of an option name is accepted, and a value may follow "=". The shot is
    // split only at its first colon, so "a:b.png" stays whole as the path.
    ASSERT_TRUE(Parse({"--fr=12", "--se", "5", "--sh=3:a:b.png", "--t=-"}, options, error))
        << error;
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.seed, 5u);
    EXPECT_TRUE(options.seedGiven);
    ASSERT_EQ(options.shots.size(), 1u);
    EXPECT_EQ(options.shots[0].path, "a:b.png");
    EXPECT_EQ(options.tracePath, "-");
}

TEST(SimOptions, HelpAndVersionEndTheParsing) {
    // Help or version stops the parse with success, so a later bad option such as --bogus is never
    // reported.
    const std::pair<std::vector<const char*>, SimOptions::Action> cases[] = {
        {{"-h"}, SimOptions::Action::kHelp},
        {{"--help"}, SimOptions::Action::kHelp},
        {{"--frames", "3", "--help", "--bogus"}, SimOptions::Action::kHelp},
        {{"--version"}, SimOptions::Action::kVersion},
    };
    for (const auto& [args, action] : cases) {
        SimOptions options;
        std::string error;
        EXPECT_TRUE(Parse(args, options, error)) << error;
        EXPECT_EQ(options.action, action) << args.back();
    }
}

TEST(SimOptions, SaysWhatIsWrongInOneShortLine) {
    const std::string longWord(100000, '7');
    const std::string escape = "\x1b[2J";
    // "--s" matches both --seed and --shot, so it is ambiguous. An empty value, whether after "="
    // or as its own argument, counts as missing. Anything after "--" is taken as a plain argument.
    // Bad values are echoed escaped and cut short.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "3", "--bogus", "4"}, "unknown option '--bogus'"},
        {{"--frames", "3", "--bogus=4"}, "unknown option '--bogus'"},
        {{"--frames", "3", "-x"}, "unknown option '-x'"},
        {{"--s", "4"}, "ambiguous option '--s' (--seed or --shot)"},
        {{"--help=1"}, "option '--help' takes no value"},
        {{"--frames"}, "option '--frames' needs a value"},
        {{"--frames", "3", "--keys", ""}, "option '--keys' needs a value"},
        {{"--frames", "3", "--trace=", "-"}, "option '--trace' needs a value"},
        {{"--frames", "5", "--frames", "6"}, "option '--frames' is given more than once"},
        {{"--keys", "a", "--keys", "b"}, "option '--keys' is given more than once"},
        {{"--frames", "3", "--data", ""}, "option '--data' needs a value"},
        {{"--frames", "3", "--data=a", "--data", "b"}, "option '--data' is given more than once"},
        {{"--frames", "5", "extra"}, "unexpected argument 'extra'"},
        {{"--frames", "5", "--", "--seed"}, "unexpected argument '--seed'"},
        {{"--seed", "3"}, "--frames N is required without --keys"},
        {{"--frames", "1000000001"}, "from 0 to 1000000000, not '1000000001'"},
        {{"--frames", "99999999999999999999999"}, "from 0 to 1000000000"},
        {{"--frames", "3", "--seed", "4294967296"}, "from 0 to 4294967295, not '4294967296'"},
        {{"--frames", "3", "--shot", "1000000001:a.png"}, "with a pass from 1 to 1000000000"},
        {{"--frames", escape.c_str()}, "not '\\x1b[2J'"},
        {{"--frames", longWord.c_str()}, "not '7777777777"},
    };
    for (const auto& [args, says] : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << says;
        EXPECT_NE(error.find(says), std::string::npos) << error;
        // Even the 100000-character value must give a message under 160 bytes.
        EXPECT_LT(error.size(), 160u) << error;
        EXPECT_EQ(error.find_first_of("\x1b\n"), std::string::npos) << error;
    }
}

TEST(SimOptions, HelpNamesEveryOptionTheKeyScriptAndItsLimits) {
    const std::string help = SimHelp();
    // The help text must name each option, the key script's seed line and key names, and its
    // numeric limits.
    for (const char* word :
         {"--frames N", "--seed S", "--keys FILE", "--trace FILE", "--shot PASS:FILE.png",
          "--data DIR", "-h, --help", "--version", "# seed: S", "Z, UP, DOWN, LEFT, RIGHT",
          "1000000000", "4294967295", "4194304 bytes", "512 bytes", "Exit status"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // The loop walks the help text line by line and checks that each line is at most 79 characters
    // wide.
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace
