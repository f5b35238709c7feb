// Sounds offscreen (on SDL's silent driver): voices in turn, stopping,
// shared decoded chunks.
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using SoundTest = KitTest;

TEST_F(SoundTest, ThreeVoicesOverlapAndAFourthRestartsTheOldest) {
    const std::string path = folder_.File("long.wav");
    WriteWav(path, 5.0);
    // Three voices give this sound three channels of its own, in the order that Channels lists
    // them.
    const int sound = kit::LoadSound(path.c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    EXPECT_STREQ(kit::SoundPath(sound), path.c_str());
    kit::SoundBank& bank = sdl_->Sounds();
    const std::vector<int> voices = bank.Channels(sound);
    ASSERT_EQ(voices.size(), 3u);

    std::vector<int> used;
    for (int play = 0; play < 4; ++play) {
        // PlaySound returns 0 when it plays. The fourth play finds all three voices busy on a
        // 5-second file, so it restarts the one used first and the playing count stays at 3.
        EXPECT_EQ(kit::PlaySound(sound, kit::kPlayOnce, 1), 0);
        used.push_back(bank.LastChannel(sound));
        EXPECT_EQ(bank.PlayingVoices(sound), std::min(play + 1, 3));
    }
    EXPECT_EQ(used, (std::vector<int>{voices[0], voices[1], voices[2], voices[0]}));

    // Stopping the sound silences every one of its voices; playing it again takes just one.
    EXPECT_EQ(kit::StopSound(sound), 0);
    EXPECT_EQ(bank.PlayingVoices(sound), 0);
    EXPECT_EQ(kit::PlaySound(sound, kit::kPlayLoop, 1), 0);
    EXPECT_EQ(bank.PlayingVoices(sound), 1);
    EXPECT_EQ(kit::DeleteSound(sound), 0);
    // After DeleteSound the handle no longer plays, and PlaySound returns -1.
    EXPECT_EQ(kit::PlaySound(sound, kit::kPlayOnce, 1), -1);
}

TEST_F(SoundTest, SoundsHaveTheirOwnVoicesAndShareTheDecodedFile) {
    const std::string path = folder_.File("music.wav");
    WriteWav(path, 2.0);
    const int first = kit::LoadSound(path.c_str(), 3, -1);
    // Loading the same path again gives a new handle with voices of its own.
    const int second = kit::LoadSound(path.c_str(), 3, -1);  // e.g. the title entered again
    const int other = kit::LoadSound(path.c_str(), 1, -1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    kit::SoundBank& bank = sdl_->Sounds();
    EXPECT_EQ(bank.Channels(other).size(), 1u);
    kit::PlaySound(first, kit::kPlayLoop, 1);
    kit::PlaySound(second, kit::kPlayOnce, 1);
    kit::StopSound(second);
    EXPECT_EQ(bank.PlayingVoices(first), 1);  // stopping one sound leaves the other
    kit::DeleteSound(first);
    // Deleting first leaves second playable, so the decoded file outlives one of the sounds that
    // share it.
    kit::PlaySound(second, kit::kPlayOnce, 1);  // the shared decoding is still there
    EXPECT_EQ(bank.PlayingVoices(second), 1);
    // One voice: every play restarts it.
    kit::PlaySound(other, kit::kPlayOnce, 1);
    kit::PlaySound(other, kit::kPlayOnce, 1);
    EXPECT_EQ(bank.PlayingVoices(other), 1);
}

}  // namespace
}  // namespace kittest
