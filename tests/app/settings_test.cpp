// The player's settings file: where it is, what it reads and writes, that a
// broken one means the defaults after one line, that it is replaced
// atomically, and that it is written only for a change the player made.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/scratch_files.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of this test's own.
class TempFolder : public ScratchFolder {
  public:
    // Each test gets its own new folder under the system's temporary folder, removed with
    // everything in it when the object leaves scope, so no test sees another's files.
    TempFolder() : ScratchFolder("doromoka-settings") {}
};

// Sets an environment variable for one test, then puts it back.
class ScopedEnv {
  public:
    // Copies the old value before changing anything, so the destructor can restore it. A null
    // `value` unsets the variable instead of setting it to empty; the path cases treat unset and
    // empty as separate inputs.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string at once, because the pointer getenv returned may be overwritten
            // by the setenv or unsetenv that follows.
            old_ = old;
        }
        if (value != nullptr) {
            // The overwrite flag of 1 replaces any value already set.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty `old_` means the variable was unset before the test, so it is unset again rather
    // than left as an empty string.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept; every caller here passes a string literal, which outlives the
    // object.
    const char* name_;
    // Empty when the variable was unset, which is different from holding "".
    std::optional<std::string> old_;
};

TEST(SettingsPath, FollowsXdgConfigHomeElseHome) {
    struct Case {
        const char* config;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/doromoka/settings.conf"},
        {nullptr, "/home/p", "/home/p/.config/doromoka/settings.conf"},
        {"", "/home/p", "/home/p/.config/doromoka/settings.conf"},
        {"relative/cfg", "/home/p", "/home/p/.config/doromoka/settings.conf"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "not/absolute", ""},
        {"/cfg", nullptr, "/cfg/doromoka/settings.conf"},
    };
    // The two ScopedEnv objects die at the end of each pass, home before config, so every case
    // starts from the process's own environment.
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv home("HOME", c.home);
        // Names the case on failure and prints "(unset)" for null, since streaming a null char
        // pointer is undefined behaviour.
        EXPECT_EQ(SettingsPath(), c.path)
            << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(ParseSettings, ReadsEveryFieldAndRefusesBadLines) {
    kit::PlayerSettings settings;
    std::string error;
    // One text covers a comment, a blank line, a CRLF ending, spaces around '=', the word "on" and
    // an unknown name; the unknown name must be skipped rather than fail the read.
    ASSERT_TRUE(
        ParseSettings("# comment\n\nvolume=40\nmuted=1\r\nfullscreen = 1\n"
                      "pixel_perfect=1\nhud_outline = on\nfuture_setting=whatever\n",
                      settings, error))
        << error;
    EXPECT_EQ(settings.volume, 40);
    EXPECT_TRUE(settings.muted);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_TRUE(settings.pixelPerfect);
    EXPECT_TRUE(settings.hudOutline);

    // A flag is 1 or 0, or on or off, as a person writes it by hand.
    struct Flag {
        const char* text;
        bool value;
    };
    const Flag flags[] = {{"hud_outline=1\n", true},  {"hud_outline=0\n", false},
                          {"hud_outline=on\n", true}, {"hud_outline=off\n", false},
                          {"muted = on\n", true},     {"pixel_perfect=off\n", false}};
    for (const Flag& flag : flags) {
        kit::PlayerSettings read;
        // Each flag starts at the opposite of the value the line should give, so a parse that
        // leaves the field alone fails the check instead of passing on the default.
        read.hudOutline = !flag.value;
        read.muted = !flag.value;
        read.pixelPerfect = !flag.value;
        ASSERT_TRUE(ParseSettings(flag.text, read, error)) << flag.text << error;
        // Chooses which field the line set from its name's prefix; any line that begins with
        // neither "hud" nor "muted" is pixel_perfect.
        const bool value = std::string(flag.text).starts_with("hud")     ? read.hudOutline
                           : std::string(flag.text).starts_with("muted") ? read.muted
                                                                         : read.pixelPerfect;
        EXPECT_EQ(value, flag.value) << flag.text;
    }

    struct Bad {
        std::string text;
        const char* error;
    };
    const Bad bad[] = {
        {"volume=101\n", "line 1: bad value for volume"},
        {"volume=-1\n", "line 1: bad value for volume"},
        {"volume=\n", "line 1: bad value for volume"},
        {"volume=50%\n", "line 1: bad value for volume"},
        {"muted=2\n", "line 1: bad value for muted"},
        {"muted=yes\n", "line 1: bad value for muted"},
        {"# fine\nfullscreen=1\npixel_perfect=x\n", "line 3: bad value for pixel_perfect"},
        {"hud_outline=On\n", "line 1: bad value for hud_outline"},
        {"hud_outline=yes\n", "line 1: bad value for hud_outline"},
        {"volume 50\n", "line 1: not name=value"},
        {std::string("volume=5\0", 9), "line 1: bad value for volume"},
        {"\x89PNG\r\n", "line 1: not name=value"},
    };
    // The string built with length 9 keeps its trailing NUL, so "5" followed by NUL is refused as
    // a bad volume instead of being cut short to 5.
    for (const Bad& b : bad) {
        kit::PlayerSettings untouched;
        // A volume of 70 that must survive every refused text shows that a failed parse leaves
        // that field as it was.
        untouched.volume = 70;
        std::string why;
        EXPECT_FALSE(ParseSettings(b.text, untouched, why)) << b.text;
        EXPECT_EQ(why, b.error) << b.text;
        EXPECT_EQ(untouched.volume, 70) << b.text;
    }
}

// The HUD's outline is on unless a file turns it off.
TEST(ParseSettings, TheOutlineIsOnUnlessTheFileTurnsItOff) {
    // Default settings have the outline on; an empty file, or one without hud_outline, must leave
    // it on.
    EXPECT_TRUE(kit::PlayerSettings{}.hudOutline);
    const struct {
        const char* text;
        bool outline;
    } files[] = {{"", true},
                 {"volume=30\n", true},
                 {"hud_outline=0\n", false},
                 {"hud_outline = off\n", false}};
    for (const auto& file : files) {
        kit::PlayerSettings read;
        std::string error;
        ASSERT_TRUE(ParseSettings(file.text, read, error)) << file.text << error;
        EXPECT_EQ(read.hudOutline, file.outline) << file.text;
    }
}

TEST(ParseSettings, ReadsWhatFormatWrites) {
    kit::PlayerSettings written;
    written.volume = 30;
    written.muted = true;
    written.pixelPerfect = true;
    written.hudOutline = true;
    kit::PlayerSettings read;
    std::string error;
    // Parsing FormatSettings' output gives back equal settings. The exact text also fixes the
    // format: one header comment, then the five names in a fixed order, with flags written as 1 or
    // 0.
    ASSERT_TRUE(ParseSettings(FormatSettings(written), read, error)) << error;
    EXPECT_EQ(read, written);
    EXPECT_EQ(FormatSettings(written),
              "# Doromoka's settings, written by the game when the player changes one.\n"
              "volume=30\nmuted=1\nfullscreen=0\npixel_perfect=1\nhud_outline=1\n");
}

TEST(FormatSettings, KeepsTheLinesOfTheEarlierFileItDoesNotOwn) {
    kit::PlayerSettings written;
    written.volume = 40;
    written.hudOutline = false;
    const std::string earlier =
        "# Doromoka's settings, written by the game when the player changes one.\n"
        "# my board\n"
        "volume = 90\n"
        "board = http://127.0.0.1:8000/\n"
        "\n"
        "muted=1\n"
        "hud_outline=on\n"
        "board_name = テスター\n"
        "later_setting=7\n";
    // Names the writer owns are written fresh after the header in their fixed order, and their old
    // lines are dropped: "volume = 90" gives way to volume=40. The old header is not repeated,
    // blank lines go, and the player's comments and unknown names follow in their earlier order.
    EXPECT_EQ(FormatSettings(written, earlier),
              "# Doromoka's settings, written by the game when the player changes one.\n"
              "volume=40\nmuted=0\nfullscreen=0\npixel_perfect=0\nhud_outline=0\n"
              "# my board\n"
              "board = http://127.0.0.1:8000/\n"
              "board_name = テスター\n"
              "later_setting=7\n");
}

// LoadSettings with what it said on standard error.
kit::PlayerSettings Load(const std::string& path, std::string& said) {
    // The capture must begin before the call and end right after it, so only LoadSettings' output
    // is compared.
    testing::internal::CaptureStderr();
    kit::PlayerSettings settings = LoadSettings(path);
    said = testing::internal::GetCapturedStderr();
    return settings;
}

TEST(LoadSettings, AMissingFileMeansTheDefaultsQuietly) {
    TempFolder folder;
    std::string said;
    // Both the file and its folder are missing; the result is the defaults with nothing printed.
    EXPECT_EQ(Load(folder.File("none/settings.conf"), said), kit::PlayerSettings{});
    EXPECT_EQ(said, "");
}

TEST(LoadSettings, ReadsAGoodFile) {
    TempFolder folder;
    WriteText(folder.File("settings.conf"), "volume=20\nmuted=1\n");
    std::string said;
    const kit::PlayerSettings settings = Load(folder.File("settings.conf"), said);
    EXPECT_EQ(settings.volume, 20);
    EXPECT_TRUE(settings.muted);
    EXPECT_EQ(said, "");
}

TEST(LoadSettings, ABrokenFileMeansTheDefaultsAfterOneLine) {
    TempFolder folder;
    const std::string path = folder.File("settings.conf");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    // Each case builds a different broken thing at the same path and gives the reason expected
    // after the common prefix.
    const Case cases[] = {
        {"a bad value", [&] { WriteText(path, "volume=20\nmuted=maybe\n"); },
         "line 2: bad value for muted"},
        {"a folder", [&] { fs::create_directory(path); }, "not a regular file"},
        // A FIFO nobody writes to must not hang the game.
        {"a FIFO", [&] { mkfifo(path.c_str(), 0600); }, "not a regular file"},
        {"a huge file", [&] { WriteText(path, std::string(100000, '#')); }, "too large"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Clears the folder or FIFO the previous case left; with an error_code, remove_all does
        // not throw when nothing is there yet, as in the first case.
        fs::remove_all(path, ignored);
        c.make();
        std::string said;
        // A 100000-byte run of '#' would be a valid comment, so that case is refused on size
        // alone.
        EXPECT_EQ(Load(path, said), kit::PlayerSettings{}) << c.what;
        // Exactly one line: the prefix, the path, a colon, the reason and a single newline.
        EXPECT_EQ(said, "doromoka: ignoring the settings file " + path + ": " + c.reason + "\n")
            << c.what;
    }
}

TEST(SaveSettings, MakesTheFolderAndReplacesTheFileAtomically) {
    TempFolder folder;
    // Neither config nor config/doromoka exists yet, so a successful save shows SaveSettings
    // creates the missing folders.
    const std::string path = folder.File("config/doromoka/settings.conf");
    kit::PlayerSettings settings;
    settings.volume = 60;
    std::string error;
    ASSERT_TRUE(SaveSettings(path, settings, error)) << error;
    EXPECT_EQ(ReadText(path), FormatSettings(settings));

    // A second name for the old file: written in place, it would change too;
    // replaced by a rename, it keeps the old text.
    const std::string old = folder.File("old-settings");
    // A hard link shares the file's data, so only a save that writes a new file and renames it
    // over the path leaves `old` with the earlier text.
    ASSERT_EQ(link(path.c_str(), old.c_str()), 0);
    settings.muted = true;
    ASSERT_TRUE(SaveSettings(path, settings, error)) << error;
    EXPECT_EQ(ReadText(path), FormatSettings(settings));
    EXPECT_NE(ReadText(old), ReadText(path));
    // Nothing else is left in the folder.
    EXPECT_EQ(Names(fs::path(path).parent_path()), std::vector<std::string>{"settings.conf"});
}

TEST(SaveSettings, FailsWithAReasonAndLeavesNothing) {
    TempFolder folder;
    // A plain file named config blocks the folder the path needs.
    WriteText(folder.File("config"), "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(SaveSettings(folder.File("config/doromoka/settings.conf"), {}, error));
    EXPECT_NE(error, "");

    // A folder where the file should be: the temporary file is removed.
    fs::create_directories(folder.File("other/settings.conf"));
    // Cleared so the next check sees a reason from the second failure, not one left over from the
    // first.
    error.clear();
    EXPECT_FALSE(SaveSettings(folder.File("other/settings.conf"), {}, error));
    EXPECT_NE(error, "");
    // After the failed save, only the blocking folder is left: no temporary file remains beside
    // it.
    EXPECT_EQ(Names(folder.File("other")), std::vector<std::string>{"settings.conf"});
}

TEST(SettingsKeeper, WritesOnlyWhenThePlayerChangesASetting) {
    TempFolder folder;
    const std::string path = folder.File("doromoka/settings.conf");
    kit::PlayerSettings stored;
    // Building the keeper writes nothing. Any save would create the doromoka folder, so that
    // folder's absence shows no write took place.
    SettingsKeeper keeper(path, stored, stored);
    EXPECT_FALSE(fs::exists(folder.File("doromoka")));

    kit::PlayerSettings now = stored;
    keeper.SettingsChanged(now);  // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(folder.File("doromoka")));

    now.muted = true;
    keeper.SettingsChanged(now);
    kit::PlayerSettings read;
    std::string error;
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    EXPECT_EQ(read, now);
}

TEST(SettingsKeeper, AChangeKeepsThePlayersOwnLines) {
    TempFolder folder;
    const std::string path = folder.File("doromoka/settings.conf");
    fs::create_directories(folder.File("doromoka"));
    // The board line is not one of the writer's names; it survives the save because the keeper
    // writes on top of the file's existing text.
    WriteText(path, "board = https://board.example/\nvolume=50\n");
    kit::PlayerSettings stored = LoadSettings(path);
    SettingsKeeper keeper(path, stored, stored);
    kit::PlayerSettings now = stored;
    now.fullscreen = true;
    keeper.SettingsChanged(now);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("\nfullscreen=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nboard = https://board.example/\n"), std::string::npos) << text;
}

TEST(SettingsKeeper, ASettingFromTheCommandLineKeepsTheFilesValue) {
    TempFolder folder;
    const std::string path = folder.File("settings.conf");
    kit::PlayerSettings stored;  // windowed in the file
    kit::PlayerSettings inUse = stored;
    inUse.fullscreen = true;  // fullscreen for this run only
    // Stored and in-use settings differ only in fullscreen, as when the command line asks for it
    // for one run.
    SettingsKeeper keeper(path, stored, inUse);

    kit::PlayerSettings now = inUse;
    now.volume = 80;
    keeper.SettingsChanged(now);
    kit::PlayerSettings read;
    std::string error;
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    EXPECT_EQ(read.volume, 80);
    // Volume, which the player changed, is written; fullscreen keeps the file's false value
    // because the player never chose it.
    EXPECT_FALSE(read.fullscreen);

    // The player leaves fullscreen (the file said so already) and comes
    // back: now fullscreen is the player's choice.
    now.fullscreen = false;
    // Going back to windowed matches the file, and the later return to fullscreen counts as the
    // player's own change and is written.
    keeper.SettingsChanged(now);
    now.fullscreen = true;
    keeper.SettingsChanged(now);
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    EXPECT_TRUE(read.fullscreen);
}

TEST(SettingsKeeper, SaysOneLineWhenItCannotWrite) {
    TempFolder folder;
    WriteText(folder.File("blocked"), "");
    const std::string path = folder.File("blocked/settings.conf");
    // "blocked" is a plain file, so the folder the path needs cannot be made.
    SettingsKeeper keeper(path, {}, {});
    testing::internal::CaptureStderr();
    keeper.SettingsChanged(kit::PlayerSettings{.volume = 50});
    const std::string said = testing::internal::GetCapturedStderr();
    // A result of 0 from rfind with start position 0 means the text begins with the prefix; the
    // reason after it is not fixed.
    EXPECT_EQ(said.rfind("doromoka: cannot save the settings to " + path + ": ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Two games at once: each change reaches the file, neither undoes the other.
TEST(SettingsKeeper, TwoGamesAtOnceKeepEachOthersChanges) {
    TempFolder folder;
    const std::string path = folder.File("settings.conf");
    // Each keeper writes only the fields it changed onto what the file holds now. When first later
    // turns fullscreen on while its own muted is false, the muted=1 that second wrote stays,
    // because first never changed muted.
    SettingsKeeper first(path, {}, {});
    SettingsKeeper second(path, {}, {});
    first.SettingsChanged(kit::PlayerSettings{.volume = 90});
    first.SettingsChanged(kit::PlayerSettings{.volume = 80});
    second.SettingsChanged(kit::PlayerSettings{.muted = true});
    kit::PlayerSettings read;
    std::string error;
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    EXPECT_EQ(read.volume, 80);
    EXPECT_TRUE(read.muted);
    first.SettingsChanged(kit::PlayerSettings{.volume = 80, .fullscreen = true});
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    EXPECT_EQ(read, (kit::PlayerSettings{.volume = 80, .muted = true, .fullscreen = true}));
    second.SettingsChanged(kit::PlayerSettings{.muted = true, .hudOutline = true});
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    EXPECT_EQ(read, (kit::PlayerSettings{
                        .volume = 80, .muted = true, .fullscreen = true, .hudOutline = true}));
    // Only the settings file is left; no temporary files remain from the five saves.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"settings.conf"});
}

// Two processes changing different settings at the same moment, many
// times: the file ends with the last change of each.
TEST(SettingsKeeper, TwoProcessesSavingAtOnceLoseNoChange) {
    TempFolder folder;
    const std::string path = folder.File("settings.conf");
    constexpr int kChanges = 40;
    // Each child saves 40 times and leaves through _exit, skipping the test framework's exit
    // handlers and destructors in the child process.
    const pid_t volumeGame = fork();
    if (volumeGame == 0) {
        SettingsKeeper keeper(path, {}, {});
        for (int i = 1; i <= kChanges; ++i) {
            // Read as 100 - (i % 11) * 10, so volume stays within 0 to 100. For i = 40: 40 % 11 =
            // 7, which gives 30.
            keeper.SettingsChanged(kit::PlayerSettings{.volume = 100 - i % 11 * 10});
        }
        _exit(0);
    }
    const pid_t muteGame = fork();
    if (muteGame == 0) {
        SettingsKeeper keeper(path, {}, {});
        for (int i = 1; i <= kChanges; ++i) {
            // Alternates pixel_perfect; the 40th change sets it false.
            keeper.SettingsChanged(kit::PlayerSettings{.pixelPerfect = i % 2 == 1});
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(volumeGame, &status, 0), volumeGame);
    // A status of 0 means the child exited normally with code 0.
    EXPECT_EQ(status, 0);
    ASSERT_EQ(waitpid(muteGame, &status, 0), muteGame);
    EXPECT_EQ(status, 0);
    kit::PlayerSettings read;
    std::string error;
    ASSERT_TRUE(ParseSettings(ReadText(path), read, error)) << error;
    // The file must hold each child's last change, 30 and false, even though both children saved
    // at the same time.
    EXPECT_EQ(read.volume, 100 - kChanges % 11 * 10);
    EXPECT_EQ(read.pixelPerfect, kChanges % 2 == 1);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"settings.conf"});
}

// A dotfile manager's link: it stays a link, and the file it leads to holds
// the new settings.
TEST(SettingsKeeper, ALinkAsTheSettingsFileIsKept) {
    TempFolder folder;
    fs::create_directories(folder.File("dotfiles"));
    fs::create_directories(folder.File("config"));
    const std::string real = folder.File("dotfiles/doromoka.conf");
    WriteText(real, "volume=40\n");
    const std::string path = folder.File("config/settings.conf");
    fs::create_symlink(real, path);
    // LoadSettings follows the link, so both the stored and the in-use settings start with volume
    // 40.
    SettingsKeeper keeper(path, LoadSettings(path), LoadSettings(path));
    keeper.SettingsChanged(kit::PlayerSettings{.volume = 40, .muted = true});
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), real);
    kit::PlayerSettings read;
    std::string error;
    ASSERT_TRUE(ParseSettings(ReadText(real), read, error)) << error;
    EXPECT_EQ(read, (kit::PlayerSettings{.volume = 40, .muted = true}));
    // The save rewrote the file the link points to and left no temporary file beside it in
    // dotfiles.
    EXPECT_EQ(Names(folder.File("dotfiles")), std::vector<std::string>{"doromoka.conf"});
}

// A folder that cannot be written: one line for the whole run, however many
// changes the player makes.
TEST(SettingsKeeper, SaysCannotSaveOnceARun) {
    TempFolder folder;
    WriteText(folder.File("blocked"), "");
    SettingsKeeper keeper(folder.File("blocked/settings.conf"), {}, {});
    testing::internal::CaptureStderr();
    // Five changes, 90 down to 50, each fail to save, yet only one line is printed.
    for (int volume = 90; volume >= 50; volume -= 10) {
        keeper.SettingsChanged(kit::PlayerSettings{.volume = volume});
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
