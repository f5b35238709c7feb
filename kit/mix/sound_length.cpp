/*
 * Bounds a sound file's playing time to kMaxSoundSeconds by editing its bytes, and reads the
 * format of an MP3's first frame. BoundSoundLength treats bytes starting with a RIFF/WAVE header
 * as WAV and everything else as MP3. A WAV keeps its chunks but has its data chunk and RIFF size
 * rewritten shorter; an MP3 is cut just before the first frame that would play past the bound.
 * Both MP3 paths skip ID3v2 tags with SkipId3Tags and recognise frames with ReadFrameHeader.
 * FirstMp3Frame also takes the encoder delay and padding from a Xing or Info frame's LAME tag.
 */
#include "kit/mix/sound_length.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// Lowest byte first; the caller must have four bytes at p.
std::uint32_t LittleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The inverse of LittleEndian32, writing the lowest byte first.
void PutLittleEndian32(unsigned char* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// bytes is the whole frame including its 4-byte header; samples is per channel; rate is in Hz and
// bitrate in bits per second.
struct MpegFrame {
    std::size_t bytes = 0;
    int samples = 0;
    int rate = 0;
    long bitrate = 0;
    int channels = 0;
};

// The MPEG audio frame whose header is at `p` (4 bytes), if it is one whose
// length its header tells (not "free format").
bool ReadFrameHeader(const unsigned char* p, MpegFrame& frame) {
    // Values are in kbit/s. Index 0 (free format) and 15 are rejected before any lookup.
    static constexpr int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 II, III
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    // A frame starts with 11 set sync bits.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (p[1] >> 3) & 3;      // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = 4 - ((p[1] >> 1) & 3);  // 4: reserved
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitrate = kBitrates[table][bitrateIndex] * 1000L;
    frame.bitrate = bitrate;
    frame.channels = (p[3] >> 6) == 3 ? 1 : 2;
    // MPEG-2 halves the rate and MPEG-2.5 quarters it: index 0 gives 44100, 22050 or 11025.
    frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    if (layer == 1) {
        frame.samples = 384;
        frame.bytes = static_cast<std::size_t>((12 * bitrate / frame.rate + padding) * 4);
    } else {
        frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
        // MPEG-1 layer III at 128 kbit/s and 44100 gives 144*128000/44100 = 417 bytes, plus one
        // byte of padding when that bit is set.
        frame.bytes =
            static_cast<std::size_t>((frame.samples / 8) * bitrate / frame.rate + padding);
    }
    // A length below 4 would let BoundMp3's walk stall or fall back onto the header it just read.
    return frame.bytes >= 4;
}

// Where the audio begins after any ID3v2 tags.
std::size_t SkipId3Tags(const std::vector<unsigned char>& bytes) {
    std::size_t at = 0;
    // at never exceeds bytes.size(), because a tag that does not fit returns first, so the
    // subtraction cannot wrap.
    while (bytes.size() - at >= 10 && std::memcmp(bytes.data() + at, "ID3", 3) == 0) {
        const unsigned char* p = bytes.data() + at;
        // The size is four 7-bit bytes: 00 00 02 01 gives 2<<7|1 = 257, so that tag takes 10 + 257
        // bytes.
        const std::size_t size =
            (p[6] & 0x7Fu) << 21 | (p[7] & 0x7Fu) << 14 | (p[8] & 0x7Fu) << 7 | (p[9] & 0x7Fu);
        const std::size_t footer = (p[5] & 0x10) != 0 ? 10 : 0;
        if (size + footer > bytes.size() - at - 10) {
            // A truncated tag leaves no audio to find, so the callers' scans end at once.
            return bytes.size();
        }
        at += 10 + size + footer;
    }
    return at;
}

// Walks the frames as a decoder does, skipping what lies between them, and
// cuts the bytes before the first frame that would play past the bound.
bool BoundMp3(std::vector<unsigned char>& bytes, bool* cut, std::string* reason) {
    // An untagged file must begin with a frame header, or it is rejected. A tagged file is
    // accepted even if no frame follows its tags.
    const bool tagged = bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0;
    std::size_t at = SkipId3Tags(bytes);
    MpegFrame frame;
    if (!tagged && (bytes.size() < 4 || !ReadFrameHeader(bytes.data(), frame))) {
        *reason = "not an MP3 or WAV sound";
        return false;
    }
    double seconds = 0;
    while (at + 4 <= bytes.size()) {
        if (!ReadFrameHeader(bytes.data() + at, frame)) {
            // Bytes between frames are skipped one at a time until a header is found again.
            ++at;
            continue;
        }
        seconds += static_cast<double>(frame.samples) / frame.rate;
        // The cut comes before the frame that crosses the bound, so the kept audio never exceeds
        // it; one MPEG-1 layer III frame at 44100 is about 26 ms.
        if (seconds > kMaxSoundSeconds) {
            bytes.resize(at);
            *cut = true;
            return true;
        }
        // A last frame longer than the bytes left simply ends the loop.
        at += frame.bytes;
    }
    return true;
}

// A WAV file of PCM samples: its data chunk is shortened to the bound.
bool BoundWav(std::vector<unsigned char>& bytes, bool* cut, std::string* reason) {
    std::uint32_t bytesPerSecond = 0;
    // Chunks start after the 12-byte RIFF header.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = LittleEndian32(chunk + 4);
        // Format 1 is integer PCM and 3 is float. The byte rate sits 8 bytes into the chunk body,
        // and the body must hold 16 bytes.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && bytes.size() - at - 8 >= 16) {
            const unsigned format = chunk[8] | chunk[9] << 8;
            bytesPerSecond = LittleEndian32(chunk + 16);
            if ((format != 1 && format != 3) || bytesPerSecond == 0) {
                *reason = "not a WAV sound of PCM samples";
                return false;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk before any fmt chunk ends the walk with the missing-format reason.
            if (bytesPerSecond == 0) {
                break;
            }
            // Stereo 16-bit audio at 44100 has a byte rate of 176400, so the data is allowed
            // 176400 × kMaxSoundSeconds bytes. A size field claiming more than the file holds is
            // compared by the bytes actually there.
            const std::uint64_t most =
                static_cast<std::uint64_t>(bytesPerSecond) * kMaxSoundSeconds;
            const std::uint64_t held = std::min<std::uint64_t>(size, bytes.size() - at - 8);
            if (held > most) {
                // The data chunk's size and the RIFF size at offset 4 (file length minus 8) are
                // both rewritten to match the shorter file.
                PutLittleEndian32(chunk + 4, static_cast<std::uint32_t>(most));
                bytes.resize(at + 8 + most);
                PutLittleEndian32(bytes.data() + 4, static_cast<std::uint32_t>(bytes.size() - 8));
                *cut = true;
            }
            return true;
        }
        // Chunk bodies are padded to an even length.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    *reason = "a WAV file without its format or data";
    return false;
}

}  // namespace

// *cut is cleared first. On false, *reason says why the bytes cannot be used; on true, *cut tells
// whether they were shortened.
bool BoundSoundLength(std::vector<unsigned char>& bytes, bool* cut, std::string* reason) {
    *cut = false;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return BoundWav(bytes, cut, reason);
    }
    return BoundMp3(bytes, cut, reason);
}

namespace {

// An encoder's Xing or Info frame at `at` (whose header is `frame`), with
// the delay and padding of its LAME tag.
void ReadInfoFrame(const std::vector<unsigned char>& bytes, std::size_t at, const MpegFrame& frame,
                   Mp3Format* format) {
    const bool mpeg1 = ((bytes[at + 1] >> 3) & 3) == 3;
    // The tag follows the 4-byte header and the side information, whose length depends on version
    // and channel count: 17 or 32 bytes for MPEG-1, 9 or 17 otherwise.
    const std::size_t sideInfo =
        mpeg1 ? (frame.channels == 1 ? 17 : 32) : (frame.channels == 1 ? 9 : 17);
    const std::size_t end = std::min(bytes.size(), at + frame.bytes);
    std::size_t tag = at + 4 + sideInfo;
    if (tag + 8 > end || (std::memcmp(bytes.data() + tag, "Xing", 4) != 0 &&
                          std::memcmp(bytes.data() + tag, "Info", 4) != 0)) {
        return;
    }
    format->infoFrame = true;
    // The tag's fields that its flags say are there: frames, bytes, a
    // table of contents, a quality.
    const unsigned flags = bytes[tag + 7];
    // Each flag bit adds an optional field before the encoder's tag: frames (4 bytes), bytes (4),
    // table of contents (100), quality (4).
    std::size_t lame = tag + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) +
                       ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    // 24 bytes reach the delay and padding at offsets 21 to 23.
    if (lame + 24 > end) {
        return;
    }
    const unsigned char* name = bytes.data() + lame;
    if (std::memcmp(name, "LAME", 4) != 0 && std::memcmp(name, "Lavc", 4) != 0 &&
        std::memcmp(name, "Lavf", 4) != 0) {
        return;
    }
    const unsigned char* gap = name + 21;
    // Two 12-bit fields share three bytes: 02 41 0C gives a delay of 0x024 = 36 and a padding of
    // 0x10C = 268.
    format->encoderDelay = gap[0] << 4 | gap[1] >> 4;
    format->encoderPadding = (gap[1] & 0x0F) << 8 | gap[2];
}

}  // namespace

bool FirstMp3Frame(const std::vector<unsigned char>& bytes, Mp3Format* format) {
    MpegFrame frame;
    // Scans byte by byte after any tags. Only the first valid header is used, and *format is reset
    // so earlier values cannot linger.
    for (std::size_t at = SkipId3Tags(bytes); at + 4 <= bytes.size(); ++at) {
        if (ReadFrameHeader(bytes.data() + at, frame)) {
            *format = Mp3Format{};
            format->rate = frame.rate;
            format->channels = frame.channels;
            format->bitrate = frame.bitrate;
            format->frameBytes = frame.bytes;
            format->offset = at;
            format->samplesPerFrame = frame.samples;
            ReadInfoFrame(bytes, at, frame, format);
            return true;
        }
    }
    return false;
}

// The line, with the path, goes to standard error.
void ReportCutSound(const char* path) {
    std::fprintf(stderr,
                 "doromoka: %s plays longer than %d seconds; only its first %d are played\n", path,
                 kMaxSoundSeconds, kMaxSoundSeconds);
}

}  // namespace kit
