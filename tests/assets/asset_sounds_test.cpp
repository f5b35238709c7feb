// The sounds under File/Sound: every file the game loads decodes as
// 44.1 kHz MP3 of a sensible length, and File/ stays small.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/assets/mp3_frames.h"

namespace {

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
    bool loops;  // music: must carry the header that makes it loop gaplessly
};

const SoundCase kSounds[] = {
    {"File/Sound/money1.mp3", 0.05, 1.5, false},
    {"File/Sound/money2.mp3", 0.05, 1.5, false},
    {"File/Sound/money3.mp3", 0.05, 1.5, false},
    {"File/Sound/money4.mp3", 0.05, 1.5, false},
    {"File/Sound/attack.mp3", 0.05, 1.5, false},
    {"File/Sound/attack2.mp3", 0.05, 1.5, false},
    {"File/Sound/BGM/RezededeTitle.mp3", 20, 60, true},
    {"File/Sound/BGM/RezededeTheme.mp3", 20, 60, true},
    {"File/Sound/BGM/RezededeEnding.mp3", 20, 60, true},
    {"File/Sound/BGM/RezededeBAD.mp3", 20, 60, true},
};

TEST(AssetSounds, EverySoundIsA44kHzMp3OfItsLength) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        const Mp3Summary mp3 = ReadMp3(c.file);
        ASSERT_TRUE(mp3.ok) << "missing, or not an MPEG-1 Layer III file";
        EXPECT_EQ(mp3.sampleRate, 44100);
        EXPECT_GE(mp3.Seconds(), c.minSeconds);
        EXPECT_LE(mp3.Seconds(), c.maxSeconds);
        if (c.loops) {
            EXPECT_TRUE(mp3.infoHeader) << "without it the loop gains a gap of encoder padding";
            EXPECT_EQ(mp3.channels, 2);
        }
    }
}

TEST(AssetSounds, ReaderRejectsWhatIsNotAnMp3) {
    EXPECT_FALSE(ReadMp3("File/Sound/no-such-file.mp3").ok);
    EXPECT_FALSE(ReadMp3("File/Graph/coin.png").ok);
}

TEST(AssetFiles, AllOfFileStaysUnderFiveMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("File"))
        if (entry.is_regular_file())
            total += entry.file_size();
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 5u * 1024 * 1024);
}

}  // namespace
