// Recording the keys of a session as a key script.
#include "app/key_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/key_hold.h"
#include "app/sim/key_script.h"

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
        recorder.Record(PassKeys(p).data());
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
        recorder.Record(keys.data());
    }
    keys[key::Z] = 1;
    recorder.Record(keys.data());  // ends the run of five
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
        {folder, true, "Is a directory"},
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

}  // namespace
