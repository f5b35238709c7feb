// Start-up order and the frame loop, run on the recording kit.
#include <string>
#include <vector>

#include "program/program.h"
#include "program/scene_mgr.h"
#include "recording_fixture.h"

namespace {

using StartupTest = RecordingTest;

// Ends the program after a given number of passes.
class StopAfter : public ProgramHooks {
  public:
    explicit StopAfter(int last) : lastPass(last) {}
    // The program goes on while the pass number is at most lastPass: StopAfter(0) runs no pass,
    // and StopAfter(2) runs two, as the frame test sees.
    bool WantsPass(int pass) override { return pass <= lastPass; }

  private:
    int lastPass;
};

TEST_F(StartupTest, ConfiguresTheKitThenStartsTheTitleMusicBeforeTheSharedLoads) {
    StopAfter none(0);
    ASSERT_EQ(RunProgram(&none), 0);

    // The window settings come before Init, the drawing settings come after it, and the font size
    // is set twice, to 20 and then 64.
    const std::vector<std::string> expected = {
        "SetWindowTitle(ドロモカ)",
        "SetScreenMode(640,480,16,60)",
        "SetWindowed(1)",
        "Init()",
        "SetDrawTarget(-2)",
        "SetFontType(2)",
        "SetFontFace(HGP行書体,-1)",
        "SetFontSize(20)",
        "SetFontSize(64)",
    };
    // This assert keeps the begin() + size() arithmetic below inside the log.
    ASSERT_GE(kit.Log().size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(kit.Log().begin(), kit.Log().begin() + expected.size()),
              expected);

    // Only the load and PlaySound lines are kept, which shows that the title music starts after
    // the title's own three loads and before the shared assets.
    std::vector<std::string> loads;
    for (const std::string& line : kit.Log()) {
        if (line.rfind("Load", 0) == 0 || line.rfind("PlaySound", 0) == 0) {
            loads.push_back(line);
        }
    }
    const std::vector<std::string> expectedLoads = {
        "LoadSound(File/Sound/BGM/RezededeTitle.mp3,3)",
        "LoadImage(File/Graph/rogo.png)",
        "LoadImage(File/Graph/chara_back.png)",
        "PlaySound(1,3,1)",
        "LoadImageSheet(File/Graph/character_main.png,16,4,4,64,64)",
        "LoadImageSheet(File/Graph/character.png,4,4,1,64,64)",
        "LoadImageSheet(File/Graph/wildcharacter.png,16,4,4,64,64)",
        "LoadImageSheet(File/Graph/GARIBO.png,16,4,4,64,64)",
        "LoadImageSheet(File/Graph/effect1.png,10,10,1,128,128)",
        "LoadImageSheet(File/Graph/coin.png,16,16,1,32,32)",
        "LoadImage(File/Graph/vacant_land.png)",
        "LoadImage(File/Graph/vacant_land.png)",
        "LoadImage(File/Graph/fence.png)",
        "LoadImageSheet(File/Graph/fence.png,6,6,1,32,192)",
        "LoadImageSheet(File/Graph/clay pipe.png,6,6,1,32,32)",
        "LoadImageSheet(File/Graph/Green feild.png,9,9,1,90,90)",
        "LoadSound(File/Sound/money1.mp3,3)",
        "LoadSound(File/Sound/money2.mp3,3)",
        "LoadSound(File/Sound/money3.mp3,3)",
        "LoadSound(File/Sound/money4.mp3,3)",
        "LoadSound(File/Sound/attack.mp3,3)",
        "LoadSound(File/Sound/BGM/RezededeTheme.mp3,3)",
        "LoadSound(File/Sound/attack2.mp3,3)",
        "LoadImage(File/Graph/Endroll-1.png)",
        "LoadSound(File/Sound/BGM/RezededeEnding.mp3,3)",
        "LoadImage(File/Graph/end.png)",
        "LoadSound(File/Sound/BGM/RezededeBAD.mp3,3)",
    };
    // The whole list is compared, so both the order and repeats, such as vacant_land.png loaded
    // twice, are part of what is checked.
    EXPECT_EQ(loads, expectedLoads);
    // End() must be the last call even when no pass ran.
    EXPECT_EQ(kit.Log().back(), "End()");
}

TEST_F(StartupTest, EachPassPresentsPumpsClearsThenReadsTheKeys) {
    StopAfter two(2);
    RunProgram(&two);
    std::vector<std::string> frame;
    for (const std::string& line : kit.Log()) {
        // Only these three calls are kept, and each of the two passes must make them in this
        // order.
        if (line == "PresentFrame()" || line == "PumpMessages()" || line == "ClearTarget()") {
            frame.push_back(line);
        }
    }
    const std::vector<std::string> expected = {"PresentFrame()", "PumpMessages()", "ClearTarget()",
                                               "PresentFrame()", "PumpMessages()", "ClearTarget()"};
    EXPECT_EQ(frame, expected);
}

TEST_F(StartupTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    // RunProgram is given no hooks, so only the window closing after three passes ends it, and
    // four presents are expected.
    kit.CloseAfterPasses(3);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(kit.Presents(), 4);
    EXPECT_EQ(kit.Log().back(), "End()");
}

TEST_F(StartupTest, AFailedInitSaysWhyAndEndsWithAnError) {
    kit.FailInit(true);
    // The message must be one line containing "cannot start", and no asset may be loaded after the
    // failed Init.
    testing::internal::CaptureStderr();
    EXPECT_NE(RunProgram(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot start"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(Calls("Load").empty());
}

// Each program chooses its backend; a program that forgot to gets a clear
// failure at start, not a window nobody asked for.
TEST(NoBackend, StartingWithoutABackendFailsWithAReasonAndDrawsNothing) {
    // Clearing the backend here means no earlier test's backend can linger.
    kit::UseBackend(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_NE(RunProgram(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot start: no backend chosen"), std::string::npos) << said;
    // Both handle slots are prefilled with 7, so the test can see that each one is overwritten
    // with -1.
    int handles[2] = {7, 7};
    EXPECT_EQ(kit::LoadImageSheet("File/Graph/coin.png", 2, 2, 1, 8, 8, handles, 0), -1);
    EXPECT_EQ(handles[0], -1);
    EXPECT_EQ(handles[1], -1);
    EXPECT_EQ(kit::DrawText(0, 0, "x", 0, 0), -1);
}

TEST(KeyHold, CountsFramesHeldAndClearsOnRelease) {
    // keyHold is global state, so it is zeroed first to keep earlier tests from affecting the
    // counts.
    std::memset(keyHold, 0, sizeof keyHold);
    char keys[256] = {};
    keys[key::Z] = 1;
    std::vector<int> seen;
    for (int frame = 0; frame < 3; ++frame) {
        UpdateKeyHold(keys);
        seen.push_back(keyHold[key::Z]);
    }
    keys[key::Z] = 0;
    UpdateKeyHold(keys);
    seen.push_back(keyHold[key::Z]);
    keys[key::Z] = 7;  // any non-zero byte is down
    UpdateKeyHold(keys);
    seen.push_back(keyHold[key::Z]);
    // The count goes up once per update while Z is held, drops to 0 on release and starts again at
    // 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
    // A key that was never pressed stays at 0.
    EXPECT_EQ(keyHold[key::Up], 0);
}

}  // namespace
