#include "mp3_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Header {
    int rate = 0, channels = 0;
    size_t length = 0;
};

// Parses a 4-byte MPEG-1 Layer III header; false for anything else.
bool ParseHeader(const uint8_t* p, Header& h) {
    static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                      112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    if (((p[1] >> 3) & 3) != 3 || ((p[1] >> 1) & 3) != 1)
        return false;  // MPEG-1, Layer III
    const int bitrate = kBitrates[p[2] >> 4], rate = kRates[(p[2] >> 2) & 3];
    if (!bitrate || !rate)
        return false;
    h.rate = rate;
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    h.length = static_cast<size_t>(144 * bitrate * 1000 / rate + ((p[2] >> 1) & 1));
    return true;
}

}  // namespace

Mp3Summary ReadMp3(const std::string& path) {
    Mp3Summary s;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    size_t pos = 0;
    if (data.size() >= 10 && std::memcmp(data.data(), "ID3", 3) == 0)
        pos = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 |
                    (data[9] & 0x7F));
    Header first;
    if (pos + 4 > data.size() || !ParseHeader(&data[pos], first))
        return s;
    s.ok = true;
    s.sampleRate = first.rate;
    s.channels = first.channels;
    const size_t firstEnd = std::min(data.size(), pos + first.length);
    for (const char* tag : {"Info", "Xing"})
        if (std::search(data.begin() + pos, data.begin() + firstEnd, tag, tag + 4) !=
            data.begin() + firstEnd)
            s.infoHeader = true;
    Header h;
    while (pos + 4 <= data.size() && ParseHeader(&data[pos], h)) {
        ++s.frames;
        pos += h.length;
    }
    if (s.infoHeader)
        --s.frames;
    return s;
}
