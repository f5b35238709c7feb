/*
 * Encodes float samples to a constant-bitrate MP3 file with LAME, either as a plain clip or as a
 * loop. Both public entry points end in Encode. Encode feeds the encoder in chunks, flushes it,
 * then copies the Info frame that LAME builds from the totals over the stream's first frame. For a
 * loop, WithContext first pads each channel with copies of its own opposite end. TrimMore then
 * raises the delay and padding in that Info frame by the same count and rewrites its CRC-16, so
 * decoders cut the padding away again.
 */
#include "mp3_file.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "synth.h"

namespace assetgen {

namespace {

// Samples of the loop coded on each side of it for context: two of the
// encoder's granules cover the overlap of its transform.
constexpr size_t kLoopContext = 1152;

// The LAME header's fields, counted from the "LAME" version string.
constexpr size_t kDelayPaddingAt = 21;  // 12 bits delay, 12 bits padding
constexpr size_t kTagCrcAt = 34;        // CRC-16 of the frame up to here

// Bitwise CRC-16 from a starting value of zero, taking each byte's bits lowest first.
uint16_t Crc16(const unsigned char* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Adds `extra` samples to both the delay and the padding the header tells
// decoders to trim, and fixes up the header's checksum.
bool TrimMore(unsigned char* frame, size_t size, size_t extra) {
    unsigned char* end = frame + size;
    const unsigned char name[4] = {'L', 'A', 'M', 'E'};
    // The frame must hold every byte up to and including the two CRC bytes after "LAME". Otherwise
    // nothing is changed, and Encode reports that the loop's ends cannot be marked.
    unsigned char* lame = std::search(frame, end, name, name + 4);
    if (lame == end || static_cast<size_t>(end - lame) < kTagCrcAt + 2)
        return false;
    unsigned char* field = lame + kDelayPaddingAt;
    // Delay is the high 12 bits of three bytes and padding the low 12. Example: bytes 12 34 56
    // (hex) give 0x123 and 0x456. Adding 1152 (0x480) gives 0x5A3 and 0x8D6, written back as 5A 38
    // D6.
    const size_t delay = (field[0] << 4 | field[1] >> 4) + extra;
    const size_t padding = ((field[1] & 0x0F) << 8 | field[2]) + extra;
    // A sum above 4095 cannot fit in 12 bits, so the frame is left untouched.
    if (delay > 0xFFF || padding > 0xFFF)
        return false;
    field[0] = static_cast<unsigned char>(delay >> 4);
    field[1] = static_cast<unsigned char>((delay & 0x0F) << 4 | padding >> 8);
    field[2] = static_cast<unsigned char>(padding & 0xFF);
    // The checksum covers the frame from its first byte up to the CRC field, so it is recomputed
    // over the edited bytes and stored high byte first.
    const size_t crcAt = static_cast<size_t>(lame - frame) + kTagCrcAt;
    const uint16_t crc = Crc16(frame, crcAt);
    frame[crcAt] = static_cast<unsigned char>(crc >> 8);
    frame[crcAt + 1] = static_cast<unsigned char>(crc & 0xFF);
    return true;
}

bool Encode(const std::string& path, const std::vector<float>& left,
            const std::vector<float>* right, int kbps, size_t context) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) {
        std::fprintf(stderr, "assetgen: cannot start the MP3 encoder\n");
        return false;
    }
    lame_global_flags* gf = lame.get();
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, right ? 2 : 1);
    lame_set_mode(gf, right ? JOINT_STEREO : MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 2);
    // The Info tag makes LAME reserve the first frame. With automatic ID3 tags off, nothing comes
    // before that frame, so the finished tag can be copied to byte 0 below.
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "assetgen: MP3 encoder rejected its settings for %s\n", path.c_str());
        return false;
    }

    std::vector<unsigned char> mp3;
    const int chunk = 8192;
    // Room for one chunk's output: 1.25 × 8192 + 7200 = 17440 bytes, and the flush reuses the same
    // buffer.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
    for (size_t pos = 0; pos < left.size(); pos += chunk) {
        const int n = static_cast<int>(std::min<size_t>(chunk, left.size() - pos));
        // Mono input passes the left samples in the right slot too. The last chunk may be short:
        // 20000 samples go in as 8192, 8192 and 3616.
        const int got = lame_encode_buffer_ieee_float(gf, left.data() + pos,
                                                      (right ? right->data() : left.data()) + pos,
                                                      n, buf.data(), static_cast<int>(buf.size()));
        if (got < 0) {
            std::fprintf(stderr, "assetgen: MP3 encoding failed for %s (%d)\n", path.c_str(), got);
            return false;
        }
        mp3.insert(mp3.end(), buf.begin(), buf.begin() + got);
    }
    const int tail = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (tail > 0)
        mp3.insert(mp3.end(), buf.begin(), buf.begin() + tail);

    // The first frame was reserved for the Info header; fill it in now that
    // the totals are known.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= mp3.size()) {
        if (context > 0 && !TrimMore(tag, tagSize, context)) {
            std::fprintf(stderr, "assetgen: cannot mark the loop's ends in %s\n", path.c_str());
            return false;
        }
        std::copy(tag, tag + tagSize, mp3.begin());
    }

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(mp3.data(), 1, mp3.size(), f) != mp3.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        if (f)
            std::fclose(f);
        return false;
    }
    return std::fclose(f) == 0;
}

// The loop with its last `context` samples before it and its first after it.
std::vector<float> WithContext(const std::vector<float>& loop, size_t context) {
    std::vector<float> out;
    out.reserve(loop.size() + 2 * context);
    // Needs context <= loop.size(). For a 5000-sample loop and a context of 1152, the result is
    // loop[3848..4999], then all 5000 samples, then loop[0..1151]: 7304 samples in all.
    out.insert(out.end(), loop.end() - static_cast<std::ptrdiff_t>(context), loop.end());
    out.insert(out.end(), loop.begin(), loop.end());
    out.insert(out.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(context));
    return out;
}

}  // namespace

bool WriteMp3(const std::string& path, const std::vector<float>& left,
              const std::vector<float>* right, int kbps) {
    return Encode(path, left, right, kbps, 0);
}

bool WriteLoopMp3(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, int kbps) {
    if (left.size() < kLoopContext || right.size() != left.size()) {
        std::fprintf(stderr, "assetgen: %s is too short to loop\n", path.c_str());
        return false;
    }
    const std::vector<float> l = WithContext(left, kLoopContext);
    const std::vector<float> r = WithContext(right, kLoopContext);
    // Encode adds the same 1152 to the header's delay and padding, so a decoder that honours them
    // trims back to exactly the loop's own samples.
    return Encode(path, l, &r, kbps, kLoopContext);
}

}  // namespace assetgen
