#include "mp3_file.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "synth.h"

namespace assetgen {

bool WriteMp3(const std::string& path, const std::vector<float>& left,
              const std::vector<float>* right, int kbps) {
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
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "assetgen: MP3 encoder rejected its settings for %s\n", path.c_str());
        return false;
    }

    std::vector<unsigned char> mp3;
    const int chunk = 8192;
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
    for (size_t pos = 0; pos < left.size(); pos += chunk) {
        const int n = static_cast<int>(std::min<size_t>(chunk, left.size() - pos));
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
    if (tagSize > 0 && tagSize <= mp3.size())
        std::copy(tag, tag + tagSize, mp3.begin());

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(mp3.data(), 1, mp3.size(), f) != mp3.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        if (f)
            std::fclose(f);
        return false;
    }
    return std::fclose(f) == 0;
}

}  // namespace assetgen
