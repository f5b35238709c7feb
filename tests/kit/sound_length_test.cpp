// How long a sound file may play before it is decoded: MP3 frames are
// counted as a decoder finds them and cut at the bound, a WAV file's data
// chunk is shortened, and anything else is refused; and what an MP3 file's
// first frame tells a decoder.
#include "kit/mix/sound_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// MPEG-2.5 Layer III, 8 kbps, 8 kHz, mono: 72 bytes, 576 samples (72 ms).
const Bytes kLowFrame = [] {
    // Only the four header bytes are set and the rest of the 72 bytes stay zero, so copies placed
    // back to back are whole frames of that length.
    Bytes frame(72, 0);
    frame[0] = 0xFF, frame[1] = 0xE3, frame[2] = 0x18, frame[3] = 0xC0;
    return frame;
}();
// MPEG-1 Layer III, 128 kbps, 44.1 kHz: 417 bytes, 1152 samples (26 ms).
const Bytes kMusicFrame = [] {
    Bytes frame(417, 0);
    frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x64;
    return frame;
}();
// A 10-byte tag header put in front of the frames; the expected sizes below count it as the
// leading 10.
const Bytes kId3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};

// Lays out before, then count copies of frame, each followed by between. The filler follows every
// frame, the last one too, so low frames with 4 bytes of junk take 76 bytes each.
Bytes Frames(const Bytes& frame, std::size_t count, const Bytes& before = {},
             const Bytes& between = {}) {
    Bytes bytes = before;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        bytes.insert(bytes.end(), between.begin(), between.end());
    }
    return bytes;
}

// Builds a 44-byte header for one channel of 8 bits, so the sample rate and the byte rate are both
// bytesPerSecond, followed by dataBytes bytes of 0x80. put writes each field little-endian.
Bytes Wav(std::uint32_t bytesPerSecond, std::uint32_t dataBytes, std::uint16_t format = 1) {
    Bytes bytes;
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    auto text = [&](const char* word) { bytes.insert(bytes.end(), word, word + 4); };
    text("RIFF");
    // The RIFF size counts everything after its own field: the 36 remaining header bytes plus the
    // data.
    put(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(format, 2);
    put(1, 2);
    put(bytesPerSecond, 4);
    put(bytesPerSecond, 4);
    put(1, 2);
    put(8, 2);
    text("data");
    put(dataBytes, 4);
    bytes.resize(bytes.size() + dataBytes, 0x80);
    return bytes;
}

TEST(SoundLength, CutsWhatPlaysPastTheBoundAndRefusesWhatIsNoSound) {
    constexpr std::size_t kBound = kit::kMaxSoundSeconds;
    constexpr std::size_t kLowFramesInBound = kBound * 8000 / 576;      // 833 frames: 59.98 s
    // Integer division counts only the whole frames that fit within the bound. For the music frame
    // that is 2296, so the case with one frame more is cut back to exactly 2296.
    constexpr std::size_t kMusicFramesInBound = kBound * 44100 / 1152;  // 2296 frames
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        bool cut;
        std::size_t size;  // after the check
    };
    const Bytes junk = {'j', 'u', 'n', 'k'};
    // Refused input is left as it was, so each refused case expects its own length back. A cut
    // keeps whole frames only, along with the leading tag and the junk after each kept frame: for
    // example 10 + 833 * 76.
    const Case cases[] = {
        {"a short MP3", Frames(kMusicFrame, 100), true, false, 100 * 417},
        {"an MP3 at the bound", Frames(kMusicFrame, kMusicFramesInBound), true, false,
         kMusicFramesInBound * 417},
        {"one frame past the bound", Frames(kMusicFrame, kMusicFramesInBound + 1), true, true,
         kMusicFramesInBound * 417},
        {"hours of 8 kbps after a tag", Frames(kLowFrame, 200000, kId3), true, true,
         10 + kLowFramesInBound * 72},
        {"frames with junk between them", Frames(kLowFrame, 5000, kId3, junk), true, true,
         10 + kLowFramesInBound * 76},
        {"an empty file", {}, false, false, 0},
        {"text", Bytes{'<', 's', 'v', 'g'}, false, false, 4},
        {"an Ogg stream", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0}, false, false, 8},
        {"a short WAV", Wav(8000, 8000 * 10), true, false, 44 + 8000 * 10},
        {"a long WAV", Wav(8000, 8000 * 600), true, true, 44 + 8000 * kBound},
        {"a WAV that is not PCM", Wav(8000, 100, 2), false, false, 144},
        {"a WAV without data", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false,
         false, 12},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        bool cut = false;
        std::string reason;
        EXPECT_EQ(kit::BoundSoundLength(bytes, &cut, &reason), c.ok) << c.name << ": " << reason;
        EXPECT_EQ(cut, c.cut) << c.name;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
        // A reason is given exactly when the check fails.
        EXPECT_EQ(reason.empty(), c.ok) << c.name << ": " << reason;
    }
    // A WAV file cut says so in its own sizes.
    Bytes wav = Wav(8000, 8000 * 600);
    bool cut = false;
    std::string reason;
    ASSERT_TRUE(kit::BoundSoundLength(wav, &cut, &reason));
    // Bytes 40 to 43 hold the data chunk's size and bytes 4 to 7 hold the RIFF size, read back
    // little-endian. Both shrink to what the bound keeps.
    EXPECT_EQ(wav[40] | wav[41] << 8 | wav[42] << 16 | wav[43] << 24, 8000 * kit::kMaxSoundSeconds);
    EXPECT_EQ(wav[4] | wav[5] << 8 | wav[6] << 16 | wav[7] << 24,
              36 + 8000 * kit::kMaxSoundSeconds);
}

}  // namespace

namespace {

// Reads the whole file byte by byte. A file that can't be opened gives empty bytes, and the
// relative paths in the cases below resolve against the working directory.
Bytes ReadFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    Bytes bytes;
    if (file != nullptr) {
        int c;
        while ((c = std::fgetc(file)) != EOF) {
            bytes.push_back(static_cast<unsigned char>(c));
        }
        std::fclose(file);
    }
    return bytes;
}

// The first frame as a decoder is told it: its format, and the encoder's
// gaps that its LAME tag tells (the game's files, and frames made here).
TEST(SoundLength, TheFirstFrameTellsTheFormatAndTheEncodersGaps) {
    struct Case {
        const char* name;
        Bytes bytes;
        int rate, channels;
        long bitrate;
        bool info;
        // Encoder gaps are expected only with an Info frame; the cases without one expect 0 for
        // both.
        int delay, padding;
    };
    const Case cases[] = {
        {"a coin (mono, LAME)", ReadFile("File/Sound/money1.mp3"), 44100, 1, 64000, true, 576,
         1467},
        {"the title's music (stereo, LAME)", ReadFile("File/Sound/BGM/RezededeTitle.mp3"), 44100, 2,
         96000, true, 1728, 2112},
        {"frames without an Info frame, after an ID3 tag", Frames(kMusicFrame, 3, kId3), 44100, 2,
         128000, false, 0, 0},
        {"low frames", Frames(kLowFrame, 2), 8000, 1, 8000, false, 0, 0},
    };
    for (const Case& c : cases) {
        kit::Mp3Format format;
        ASSERT_TRUE(kit::FirstMp3Frame(c.bytes, &format)) << c.name;
        EXPECT_EQ(format.rate, c.rate) << c.name;
        EXPECT_EQ(format.channels, c.channels) << c.name;
        EXPECT_EQ(format.bitrate, c.bitrate) << c.name;
        EXPECT_EQ(format.infoFrame, c.info) << c.name;
        EXPECT_EQ(format.encoderDelay, c.delay) << c.name;
        EXPECT_EQ(format.encoderPadding, c.padding) << c.name;
    }
    kit::Mp3Format format;
    // Neither zeros alone nor a tag with no frame after it yields a first frame.
    EXPECT_FALSE(kit::FirstMp3Frame(Bytes(100, 0), &format));
    EXPECT_FALSE(kit::FirstMp3Frame(kId3, &format));
}

}  // namespace
