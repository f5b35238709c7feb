#include "kit/win32/acm_decoder.h"

#include <windows.h>
// (after windows.h, whose types they use)
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/mix/sound_length.h"

namespace kit {
namespace {

// The bytes handed to the codec at a time.
constexpr DWORD kChunkBytes = 64 * 1024;
// An MP3 decoder's own delay, in samples, after the encoder's.
constexpr long kDecoderDelay = 529;

// The codec's stream, closed on every way out.
class AcmStream {
  public:
    ~AcmStream() {
        if (stream_ != nullptr) {
            acmStreamClose(stream_, 0);
        }
    }
    HACMSTREAM* Out() { return &stream_; }
    HACMSTREAM Get() const { return stream_; }

  private:
    HACMSTREAM stream_ = nullptr;
};

std::string AcmError(const char* what, MMRESULT result) {
    return std::string(what) + " (ACM error " + std::to_string(result) + ")";
}

// Appends 16-bit PCM frames of `channels` as float stereo, as SDL converts.
void AppendFloatStereo(const unsigned char* pcm, std::size_t bytes, int channels,
                       std::vector<float>& samples) {
    const std::size_t count = bytes / 2;
    for (std::size_t i = 0; i + channels <= count; i += channels) {
        for (int side = 0; side < 2; ++side) {
            std::int16_t value;
            std::memcpy(&value, pcm + 2 * (i + (channels == 1 ? 0 : side)), 2);
            samples.push_back(static_cast<float>(value) * (1.0f / 32768.0f));
        }
    }
}

// The codec plays an encoder's Info frame as a frame of silence and keeps
// the encoder's delay and padding; a gapless decoder, as the desktop's,
// leaves them out, so that a sound starts when it is played and music
// loops without a gap.
void LeaveOutGaps(const Mp3Format& format, std::vector<float>& samples) {
    const long frames = static_cast<long>(samples.size() / 2);
    const long skip = format.samplesPerFrame + format.encoderDelay +
                      (format.encoderDelay > 0 || format.encoderPadding > 0 ? kDecoderDelay : 0);
    const long sound =
        frames - format.samplesPerFrame - format.encoderDelay - format.encoderPadding;
    const long keep = std::clamp(std::min(sound, frames - skip), 0L, frames);
    const long from = std::min(skip, frames);
    samples.erase(samples.begin(), samples.begin() + 2 * from);
    samples.resize(2 * static_cast<std::size_t>(keep));
}

}  // namespace

bool DecodeMp3(const std::vector<unsigned char>& bytes, DecodedSound* sound, int* rate,
               std::string* reason) {
    Mp3Format format;
    if (!FirstMp3Frame(bytes, &format)) {
        *reason = "not an MP3 sound";
        return false;
    }
    MPEGLAYER3WAVEFORMAT mp3{};
    mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    mp3.wfx.nChannels = static_cast<WORD>(format.channels);
    mp3.wfx.nSamplesPerSec = static_cast<DWORD>(format.rate);
    mp3.wfx.nAvgBytesPerSec = static_cast<DWORD>(format.bitrate / 8);
    mp3.wfx.nBlockAlign = 1;
    mp3.wfx.wBitsPerSample = 0;
    mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    mp3.wID = MPEGLAYER3_ID_MPEG;
    mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    mp3.nBlockSize = static_cast<WORD>(format.frameBytes);
    mp3.nFramesPerBlock = 1;
    mp3.nCodecDelay = 0;
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = mp3.wfx.nChannels;
    pcm.nSamplesPerSec = mp3.wfx.nSamplesPerSec;
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(2 * pcm.nChannels);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

    AcmStream stream;
    MMRESULT result = acmStreamOpen(stream.Out(), nullptr, &mp3.wfx, &pcm, nullptr, 0, 0,
                                    ACM_STREAMOPENF_NONREALTIME);
    if (result != MMSYSERR_NOERROR) {
        *reason = AcmError("no MP3 decoder takes this sound", result);
        return false;
    }
    DWORD outBytes = 0;
    result = acmStreamSize(stream.Get(), kChunkBytes, &outBytes, ACM_STREAMSIZEF_SOURCE);
    if (result != MMSYSERR_NOERROR || outBytes == 0) {
        *reason = AcmError("the MP3 decoder cannot size its output", result);
        return false;
    }
    std::vector<unsigned char> in(kChunkBytes), out(outBytes);
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = in.data();
    header.cbSrcLength = kChunkBytes;
    header.pbDst = out.data();
    header.cbDstLength = outBytes;
    result = acmStreamPrepareHeader(stream.Get(), &header, 0);
    if (result != MMSYSERR_NOERROR) {
        *reason = AcmError("the MP3 decoder refuses its buffers", result);
        return false;
    }
    sound->samples.clear();
    std::size_t next = format.offset;  // the next byte of the file to hand over
    DWORD held = 0;                    // bytes in `in` not yet taken
    DWORD flags = ACM_STREAMCONVERTF_START;
    for (;;) {
        const auto more =
            static_cast<DWORD>(std::min<std::size_t>(kChunkBytes - held, bytes.size() - next));
        std::memcpy(in.data() + held, bytes.data() + next, more);
        next += more;
        held += more;
        const bool last = next == bytes.size();
        header.cbSrcLength = held;
        header.cbDstLengthUsed = 0;
        header.cbSrcLengthUsed = 0;
        result = acmStreamConvert(
            stream.Get(), &header,
            flags | (last ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN));
        flags = 0;
        if (result != MMSYSERR_NOERROR) {
            break;
        }
        AppendFloatStereo(out.data(), header.cbDstLengthUsed, format.channels, sound->samples);
        const DWORD taken = std::min(header.cbSrcLengthUsed, held);
        std::memmove(in.data(), in.data() + taken, held - taken);
        held -= taken;
        if (header.cbDstLengthUsed == 0 && (last || taken == 0)) {
            break;  // all decoded, or the codec can take no more of it
        }
    }
    header.cbSrcLength = kChunkBytes;
    acmStreamUnprepareHeader(stream.Get(), &header, 0);
    if (sound->samples.empty()) {
        *reason = result != MMSYSERR_NOERROR ? AcmError("the MP3 decoder failed", result)
                                             : "no sound in the MP3 file";
        return false;
    }
    if (format.infoFrame) {
        LeaveOutGaps(format, sound->samples);
    }
    *rate = format.rate;
    return true;
}

}  // namespace kit
