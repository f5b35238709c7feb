// Recording the keys of a session as a key script.
#include "replay/key_recorder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/key_hold.h"
#include "replay/key_script.h"

namespace fs = std::filesystem;

namespace {

class KeyRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("key_recorder_test." + std::to_string(getpid()) + "." +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

// The keys of pass p of a session that walks, taps and holds Z, with stray
// keys the script does not name.
std::vector<char> PassKeys(int p) {
    std::vector<char> keys(256, 0);
    keys[key::Right] = p % 50 < 30;
    keys[key::Down] = p % 70 > 40;
    keys[key::Z] = p % 13 == 0 || (p > 200 && p < 240);
    keys[key::Up] = p > 300 && p % 2 == 0;
    keys[57] = p % 3 == 0;  // the space bar: not a game key
    return keys;
}

TEST_F(KeyRecorderTest, ARecordedSessionReplaysPassForPass) {
    const fs::path path = folder / "session.keys";
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, false, 3141592653u, error)) << error;
    constexpr int kPasses = 400;
    for (int p = 0; p < kPasses; ++p) {
        recorder.Record(HeldScriptKeys(PassKeys(p).data()));
    }
    recorder.Close();

    const std::string text = Read(path);
    EXPECT_EQ(text.rfind("# doromoka ", 0), 0u) << text;
    EXPECT_NE(text.find("\n# seed: 3141592653\n"), std::string::npos) << text;

    KeyScript script;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    char keys[256];
    for (int p = 0; p < kPasses; ++p) {
        script.Read(keys);
        std::vector<char> expected = PassKeys(p);
        expected[57] = 0;
        ASSERT_EQ(std::vector<char>(keys, keys + 256), expected) << "pass " << p;
    }
    script.Read(keys);
    EXPECT_EQ(std::count(keys, keys + 256, 0), 256) << "keys after the recording ends";
}

TEST_F(KeyRecorderTest, EveryFinishedRunIsInTheFileAtOnce) {
    const fs::path path = folder / "live.keys";
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, false, 7, error)) << error;
    std::vector<char> keys(256, 0);
    for (int p = 0; p < 5; ++p) {
        recorder.Record(HeldScriptKeys(keys.data()));
    }
    keys[key::Z] = 1;
    recorder.Record(HeldScriptKeys(keys.data()));  // ends the run of five
    // Read while the recorder is still open, as after a kill.
    const std::string text = Read(path);
    EXPECT_NE(text.find("\n5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("1 Z"), std::string::npos) << "the run in progress is not written yet";
    KeyScript script;
    EXPECT_TRUE(script.Parse(text, error)) << error;
}

TEST_F(KeyRecorderTest, RefusesWhatItMustNotOverwrite) {
    const fs::path existing = folder / "existing.keys";
    std::ofstream(existing) << "10 Z\n";
    const fs::path device = folder / "device.keys";
    fs::create_symlink("/dev/null", device);
    struct Case {
        fs::path path;
        bool force;
        const char* says;
    };
    const Case cases[] = {
        {existing, false, "exists"},
        {device, true, "not a regular file"},
        {folder, true, "it is a folder"},
        {folder / "no" / "such" / "folder.keys", false, "No such file"},
    };
    for (const Case& c : cases) {
        KeyRecorder recorder;
        std::string error;
        EXPECT_FALSE(recorder.Open(c.path, c.force, 1, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(Read(existing), "10 Z\n");
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_EQ(fs::read_symlink(device), "/dev/null");

    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(existing, true, 1, error)) << error;
    recorder.Close();
    EXPECT_EQ(Read(existing).find("10 Z"), std::string::npos) << "--force replaces the old file";
}

// What --record does with what is already at its path: an existing file or
// link is refused without --force; with it, the link itself is replaced and
// the file it leads to (a decoy for a file such as /etc/passwd) keeps every
// byte; a FIFO, a device or a folder gets a message of its own.
TEST_F(KeyRecorderTest, ReplacesALinkItselfAndNeverWritesThroughIt) {
    const fs::path decoy = folder / "decoy";
    std::ofstream(decoy) << "root:x:0:0\n";
    const fs::path link = folder / "link.keys";
    fs::create_symlink(decoy, link);
    const fs::path fifo = folder / "fifo.keys";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        bool force;
        const char* says;  // nullptr: recorded
    };
    const Case cases[] = {
        {link, false, "it exists (--force replaces it)"},
        {fifo, true, "it is a FIFO"},
        {"/dev/null", true, "it is a device"},
        {link, true, nullptr},
    };
    for (const Case& c : cases) {
        KeyRecorder recorder;
        std::string error;
        const bool prepared = recorder.Prepare(c.path, c.force, error);
        if (c.says != nullptr) {
            EXPECT_FALSE(prepared) << c.path;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(prepared) << error;
        // Prepared, not yet started: nothing is touched (a start that fails
        // stops here).
        EXPECT_TRUE(fs::is_symlink(link));
        ASSERT_TRUE(recorder.Start(5, error)) << error;
        recorder.Close();
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_NE(Read(link).find("# seed: 5\n"), std::string::npos);
    }
    EXPECT_EQ(Read(decoy), "root:x:0:0\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Standard error into a pipe while it lives: unlike gtest's capture file, a
// pipe is not held to the file size limit of the test below.
class StderrPipe {
  public:
    StderrPipe() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        EXPECT_EQ(pipe(ends_), 0);
        dup2(ends_[1], STDERR_FILENO);
    }
    // What was said; ends the capture.
    std::string Said() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(ends_[1]);
        std::string said;
        char chunk[4096];
        ssize_t got = 0;
        while ((got = read(ends_[0], chunk, sizeof chunk)) > 0) {
            said.append(chunk, static_cast<std::size_t>(got));
        }
        close(ends_[0]);
        return said;
    }

  private:
    int saved_ = -1;
    int ends_[2] = {-1, -1};
};

// The file system fills up in the middle of a session: at every place a
// write can stop, the file keeps only whole lines (a valid key script whose
// every run holds exactly the keys that were down), and one line says where
// the recording stopped. The disk's end is a file size limit here, which
// cuts a write at any byte as a full disk does.
TEST_F(KeyRecorderTest, AFullDiskLeavesOnlyWholeLines) {
    // The whole session, for the passes each cut-off keeps.
    const fs::path whole = folder / "whole.keys";
    {
        KeyRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(whole, false, 9, error)) << error;
        for (int p = 0; p < 400; ++p) {
            recorder.Record(HeldScriptKeys(PassKeys(p).data()));
        }
    }
    const std::string complete = Read(whole);
    const std::size_t header = complete.find('\n', complete.find("# seed:")) + 1;

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    for (std::size_t room = header; room < complete.size(); room += 7) {
        const fs::path path = folder / ("full" + std::to_string(room) + ".keys");
        KeyRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(path, false, 9, error)) << error;
        limit.rlim_cur = room;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        StderrPipe capture;
        for (int p = 0; p < 400; ++p) {
            recorder.Record(HeldScriptKeys(PassKeys(p).data()));
        }
        recorder.Close();
        const std::string said = capture.Said();
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

        const std::string text = Read(path);
        ASSERT_LE(text.size(), room);
        ASSERT_EQ(text.back(), '\n') << "a line cut short at " << room;
        EXPECT_EQ(complete.compare(0, text.size(), text), 0) << "at " << room;
        KeyScript script;
        EXPECT_TRUE(script.Parse(text, error)) << error;
        ASSERT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("the recording stopped (File too large): " + path.string() +
                            " keeps its first " + std::to_string(script.TotalPasses()) + " passes"),
                  std::string::npos)
            << said;
    }
    sigaction(SIGXFSZ, &old, nullptr);
}

// The same on a real full disk: a tmpfs of two pages, mounted where the
// test may (as root), and always unmounted again.
TEST_F(KeyRecorderTest, ATmpfsThatFillsUpKeepsOnlyWholeLines) {
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    const fs::path path = disk / "full.keys";
    KeyRecorder recorder;
    std::string error;
    std::string said;
    if (recorder.Open(path, false, 4, error)) {
        StderrPipe capture;
        // A run of one pass each time: far more lines than two pages hold.
        std::vector<char> keys(256, 0);
        for (int p = 0; p < 20000; ++p) {
            keys[key::Z] = p % 2;
            keys[key::Left] = p % 3 == 0;
            recorder.Record(HeldScriptKeys(keys.data()));
        }
        recorder.Close();
        said = capture.Said();
    }
    const std::string text = Read(path);
    umount2(disk.c_str(), MNT_DETACH);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(text.empty());
    EXPECT_LE(text.size(), 8192u);
    EXPECT_EQ(text.back(), '\n');
    KeyScript script;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    // Every run is the one recorded: pass p has Z down when p is odd.
    char read[256];
    for (long long p = 0; p < script.TotalPasses(); ++p) {
        script.Read(read);
        ASSERT_EQ(read[key::Z], p % 2) << "pass " << p;
        ASSERT_EQ(read[key::Left], p % 3 == 0 ? 1 : 0) << "pass " << p;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("(No space left on device): " + path.string() + " keeps its first " +
                        std::to_string(script.TotalPasses()) + " passes"),
              std::string::npos)
        << said;
}

}  // namespace
