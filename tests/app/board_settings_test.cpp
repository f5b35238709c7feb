// The score board the player chooses: the command line, else the settings
// file; addresses (http and https only) and names checked at start-up.
#include "app/board_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/board_address.h"
#include "tests/app/scratch_files.h"

// An accepted address gets "/api/runs" after its path. The scheme is lowercased and the host's
// case is kept. Trailing slashes, even doubled ones, are dropped along with the query and the
// fragment, and a bracketed IPv6 host with its port passes. Other schemes, a missing scheme, an
// empty host, a space in the host and the empty string are all refused.
TEST(BoardRunsAddress, TakesHttpAndHttpsAddressesOnly) {
    struct Case {
        const char* url;
        const char* runs;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000/api/runs"},
        {"http://127.0.0.1:8000/", "http://127.0.0.1:8000/api/runs"},
        {"HTTPS://Board.Example/doromoka//?day=1#top", "https://Board.Example/doromoka/api/runs"},
        {"https://[::1]:9/", "https://[::1]:9/api/runs"},
        {"ftp://board.example/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"gopher://board.example/", nullptr},
        {"board.example", nullptr},
        {"http://", nullptr},
        {"http://exa mple/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string runs, error;
        const bool taken = BoardRunsAddress(c.url, runs, error);
        // The error is printed on a mismatch, so an unexpected refusal shows its reason.
        EXPECT_EQ(taken, c.runs != nullptr) << c.url << ": " << error;
        if (c.runs != nullptr) {
            EXPECT_EQ(runs, c.runs) << c.url;
        } else {
            // A refusal's message must name both accepted schemes, so changing that wording breaks
            // this test.
            EXPECT_NE(error.find("http:// or https://"), std::string::npos) << error;
        }
    }
}

// Spaces at both ends are trimmed, and the limit is 16 characters counted as code points: sixteen
// ASCII letters pass, seventeen fail, and sixteen katakana (48 bytes in UTF-8) still pass. Names
// that are empty or only spaces, names holding a tab or newline, and invalid, overlong or
// surrogate UTF-8 are refused.
TEST(CheckBoardName, TrimsAndCountsCharactersNotBytes) {
    struct Case {
        std::string raw;
        const char* name;  // nullptr: refused
    };
    const Case cases[] = {
        {"  テスター ", "テスター"},
        {"sixteen letters!", "sixteen letters!"},
        {"ドロモカドロモカドロモカドロモカ", "ドロモカドロモカドロモカドロモカ"},
        {"seventeen letters", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"a\tb", nullptr},
        {"a\nb", nullptr},
        {"\xC3(", nullptr},         // broken UTF-8
        {"\xC0\xAF", nullptr},      // an overlong '/'
        {"\xED\xA0\x80", nullptr},  // a surrogate
    };
    for (const Case& c : cases) {
        std::string name, error;
        EXPECT_EQ(CheckBoardName(c.raw, name, error), c.name != nullptr) << c.raw;
        if (c.name != nullptr) {
            EXPECT_EQ(name, c.name);
        } else {
            // Every refusal must explain itself with a non-empty error.
            EXPECT_FALSE(error.empty());
        }
    }
}

// The default must pass CheckBoardName unchanged and be made only of ASCII letters, digits, dot,
// underscore and hyphen, so no server-side rule on names can refuse it.
TEST(DefaultBoardName, IsANameEveryBoardTakes) {
    const std::string name = DefaultBoardName();
    std::string checked, error;
    ASSERT_TRUE(CheckBoardName(name, checked, error)) << error;
    EXPECT_EQ(checked, name);
    EXPECT_EQ(
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"),
        std::string::npos);
}

// A bad board or name in the settings file is only warned about and the choice goes on without it.
// The same on the command line fails the choice. A file line with no '=' is skipped silently, and
// an empty command-line name counts as given and is refused.
TEST(ChooseBoard, TheCommandLineWinsOverTheSettingsFile) {
    ScratchFolder folder("doromoka-board-settings");
    const std::string path = folder.File("settings.conf");
    struct Case {
        const char* why;
        const char* file;  // nullptr: no file
        std::string url;
        std::optional<std::string> name;
        bool ok;
        const char* runs;
        const char* chosenName;  // nullptr: the login name
        // Whether anything at all is written to standard error.
        bool saysALine;
    };
    const Case cases[] = {
        {"nothing chosen", nullptr, "", std::nullopt, true, "", nullptr, false},
        {"the file's board", "board = http://a.example/\nboard_name = テスター\n", "", std::nullopt,
         true, "http://a.example/api/runs", "テスター", false},
        {"the command line's board", "board = http://a.example/\n", "https://b.example", "Jo", true,
         "https://b.example/api/runs", "Jo", false},
        {"a bad board in the file", "board = ftp://a.example/\n", "", std::nullopt, true, "",
         nullptr, true},
        {"a bad name in the file", "board = http://a.example/\nboard_name = seventeen letters\n",
         "", std::nullopt, true, "http://a.example/api/runs", nullptr, true},
        {"a bad board on the command line", nullptr, "ftp://a.example/", std::nullopt, false, "",
         nullptr, false},
        {"a bad name on the command line", nullptr, "http://a.example/", "", false, "", nullptr,
         false},
        {"a corrupt file", "board http://a.example/\n", "", std::nullopt, true, "", nullptr, false},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, so a case with no file really has none.
        std::filesystem::remove(path);
        if (c.file != nullptr) {
            WriteText(path, c.file);
        }
        PlayOptions options;
        options.boardUrl = c.url;
        options.boardName = c.name;
        BoardChoice choice;
        std::string error;
        // Standard error is captured so the one warning line for a bad file can be checked, and
        // silence checked otherwise.
        testing::internal::CaptureStderr();
        const bool ok = ChooseBoard(options, path, choice, error);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok) << c.why << ": " << error;
        // A failed choice must always explain itself, and a successful one must leave the error
        // empty.
        EXPECT_EQ(ok, error.empty()) << c.why;
        if (ok) {
            EXPECT_EQ(choice.runs, c.runs) << c.why;
            // An empty runs address with a successful result means no board is chosen.
            EXPECT_EQ(choice.name, c.chosenName ? c.chosenName : DefaultBoardName()) << c.why;
        }
        EXPECT_EQ(said.empty(), !c.saysALine) << c.why << ": " << said;
    }
}
