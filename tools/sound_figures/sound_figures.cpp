// Decodes sound files as a backend of the game decodes them and prints, for
// each, one line: the path, its frames, its rate, its RMS level, its
// peak, and the RMS level of its first 10 ms, which tells where the sound
// begins (dBFS, over both sides). Built twice: on Linux it decodes through
// SDL_mixer as the desktop's sound bank does, on Windows through the ACM as
// the window's sounds do; the Windows test compares the two.
//   sound_figures FILE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include "kit/stb/file_bytes.h"
#include "kit/win32/acm_decoder.h"
#else
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace {

constexpr int kRate = 44100;

// Float stereo at `rate`, or false with the reason.
bool Decode(const char* path, std::vector<float>& samples, int& rate, std::string& error) {
#ifdef _WIN32
    std::vector<unsigned char> bytes;
    kit::DecodedSound sound;
    if (!kit::ReadFileBytes(path, bytes, &error) || !kit::DecodeMp3(bytes, &sound, &rate, &error)) {
        return false;
    }
    samples = std::move(sound.samples);
    return true;
#else
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        error = Mix_GetError();
        return false;
    }
    const auto* data = reinterpret_cast<const float*>(chunk->abuf);
    samples.assign(data, data + chunk->alen / sizeof(float));
    Mix_FreeChunk(chunk);
    rate = kRate;
    return true;
#endif
}

double Db(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -999.0;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // The desktop's mixing format, on SDL's silent driver.
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "sound_figures: no mixer: %s\n", SDL_GetError());
        return 1;
    }
#endif
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<float> samples;
        int rate = 0;
        std::string error;
        if (!Decode(argv[i], samples, rate, error)) {
            std::printf("%s cannot be decoded: %s\n", argv[i], error.c_str());
            status = 1;
            continue;
        }
        const std::size_t onset =
            std::min(samples.size(), 2 * static_cast<std::size_t>(rate / 100));
        double sum = 0, onsetSum = 0;
        float peak = 0;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const double square = static_cast<double>(samples[k]) * samples[k];
            sum += square;
            onsetSum += k < onset ? square : 0.0;
            peak = std::max(peak, std::fabs(samples[k]));
        }
        const double rms = samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
        const double onsetRms = onset == 0 ? 0.0 : std::sqrt(onsetSum / onset);
        std::printf("%s frames %zu rate %d rms %.3f peak %.3f onset %.3f\n", argv[i],
                    samples.size() / 2, rate, Db(rms), Db(peak), Db(onsetRms));
    }
    return status;
}
