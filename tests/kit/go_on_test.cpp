// Going on outside the round: Enter and Space stand for Z except in the
// round, and the prompt fades in after a quiet while where nothing says how
// to go on, and goes at the next key. Times are given, not waited for.
#include "kit/go_on.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/kit/frame_loop_fixture.h"

namespace kittest {
namespace {

constexpr std::int64_t kSecond = 1000000000;

TEST(GoOnKeys, EnterAndSpaceAreZOnlyOutsideTheRound) {
    constexpr int kZ = 44;
    struct Case {
        int key;  // DirectInput scan code held
        kit::ZRole role;
        bool z;
    };
    const Case cases[] = {
        {28, kit::ZRole::kGoOnUnprompted, true}, {57, kit::ZRole::kGoOnUnprompted, true},
        {156, kit::ZRole::kGoOn, true},          {28, kit::ZRole::kGoOn, true},
        {28, kit::ZRole::kPlay, false},          {57, kit::ZRole::kPlay, false},
        {156, kit::ZRole::kPlay, false},         {30, kit::ZRole::kGoOn, false},  // A
        {kZ, kit::ZRole::kPlay, true},  // Z itself stays Z
    };
    for (const Case& c : cases) {
        char keys[256] = {};
        keys[c.key] = 1;
        kit::AddGoOnKeys(keys, c.role);
        EXPECT_EQ(keys[kZ] != 0, c.z) << "key " << c.key << ", role " << static_cast<int>(c.role);
    }
}

TEST(GoOnPrompt, FadesInAfterAQuietWhileWhereNothingSaysHowToGoOn) {
    kit::GoOnPrompt prompt;
    const std::int64_t start = 100 * kSecond;
    prompt.RoleNow(kit::ZRole::kGoOnUnprompted, start);
    EXPECT_EQ(prompt.Opacity(start), 0);
    EXPECT_EQ(prompt.Opacity(start + kit::GoOnPrompt::kQuietNs), 0);
    const int half =
        prompt.Opacity(start + kit::GoOnPrompt::kQuietNs + kit::GoOnPrompt::kFadeNs / 2);
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 155);
    EXPECT_EQ(prompt.Opacity(start + kit::GoOnPrompt::kQuietNs + kit::GoOnPrompt::kFadeNs), 255);
    EXPECT_EQ(prompt.Opacity(start + 60 * kSecond), 255);

    // The next key takes it away, and the wait starts again.
    const std::int64_t key = start + 70 * kSecond;
    prompt.Pressed(key, false);
    EXPECT_EQ(prompt.Opacity(key), 0);
    EXPECT_FALSE(prompt.PadLast());
    EXPECT_EQ(prompt.Opacity(key + 4 * kSecond), 0);
    EXPECT_EQ(prompt.Opacity(key + 5 * kSecond), 255);
    prompt.Pressed(key + 6 * kSecond, true);
    EXPECT_TRUE(prompt.PadLast());

    // Never in the round, nor while the screen says how to go on; the wait
    // starts when the screen falls silent, not at the last key.
    for (const kit::ZRole role : {kit::ZRole::kPlay, kit::ZRole::kGoOn}) {
        prompt.RoleNow(role, key + 20 * kSecond);
        EXPECT_EQ(prompt.Opacity(key + 40 * kSecond), 0);
    }
    const std::int64_t silent = key + 50 * kSecond;
    prompt.RoleNow(kit::ZRole::kGoOnUnprompted, silent);
    EXPECT_EQ(prompt.Opacity(silent + kSecond), 0);
    prompt.RoleNow(kit::ZRole::kGoOnUnprompted, silent + 2 * kSecond);  // told again each pass
    EXPECT_EQ(prompt.Opacity(silent + 4 * kSecond), 0);
    EXPECT_EQ(prompt.Opacity(silent + 5 * kSecond), 255);
}

// Through the offscreen kit as the game's frame loop reads it: Enter goes on
// at the title, and is no punch in the round.
class GoOnKitTest : public FrameLoopTest {
  protected:
    void SetUp() override {
        kit::SdlOptions options;
        options.keys = &keys_;
        kit::ComfortOptions comfort;
        StartKit(options, &comfort);
        ASSERT_NE(Comforts(), nullptr);
    }
    HeldKeys keys_;
};

TEST_F(GoOnKitTest, EnterIsZAtTheTitleAndNothingInTheRound) {
    constexpr int kZ = 44;
    kit::SetZRole(kit::ZRole::kGoOnUnprompted);  // the title
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 0);
    keys_.held = {28};  // Enter
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 1);
    keys_.held = {};
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 0);

    kit::SetZRole(kit::ZRole::kPlay);  // the round
    for (const int key : {28, 57, 156}) {
        keys_.held = {key};
        ASSERT_TRUE(Pass());
        EXPECT_EQ(keyHold_[kZ], 0) << key;
    }
    keys_.held = {kZ};
    ASSERT_TRUE(Pass());
    EXPECT_EQ(keyHold_[kZ], 1);  // Z still punches
    kit::SetZRole(kit::ZRole::kGoOn);
}

TEST_F(GoOnKitTest, ThePromptNeverShowsWhileTheScreenSaysHowToGoOnOrInTheRound) {
    for (const kit::ZRole role : {kit::ZRole::kPlay, kit::ZRole::kGoOn}) {
        kit::SetZRole(role);
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Comforts()->PromptOpacity(), 0);
    }
}

}  // namespace
}  // namespace kittest
