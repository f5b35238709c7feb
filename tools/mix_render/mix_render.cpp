// mix_render: plays the sound calls of a state trace through the game's own
// mixer (kit::SoundBank with its master bus) on SDL's disk audio driver, as
// fast as the machine goes, and measures what would reach the speaker.
//
//   mix_render [--volume P] [--to PASS] [--mute-at PASS --unmute-at PASS] [--as-before] TRACE
//   mix_render --coins
//
// --as-before mixes as the game did before its master bus: every voice at
// full level, no limiter, the sum clamped at full scale.
//
// The calls of each pass are made when the mix reaches that pass's time
// (60 passes a second), from the mixer's own callback, so that every run
// gives the same samples. --coins plays one coin, then ten in one pass.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kit/sdl/master_bus.h"
#include "kit/sdl/sound_bank.h"
#include "kit/sdl_comforts/volume.h"
#include "tools/mix_render/trace_sounds.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFramesPerPass = kRate / 60;
constexpr int kTailFrames = kRate;  // heard after the last pass

struct Render {
    std::vector<std::vector<SoundCall>> calls;
    std::map<std::string, int> handles;
    kit::SoundBank bank;
    kit::MasterVolume volume;
    kit::MixerSoundControls sound;  // the master bus, as the window's comforts set it
    bool asBefore = false;
    int muteAt = -1;
    int unmuteAt = -1;
    std::size_t nextPass = 0;
    long long framesDone = 0;
    long long framesWanted = 0;
    std::vector<float> out;     // what reaches the device
    std::vector<float> summed;  // the voices' sum before the master bus
    SDL_sem* done = nullptr;
};

void MakeCalls(Render& r) {
    while (r.nextPass < r.calls.size() &&
           static_cast<long long>(r.nextPass) * kFramesPerPass <= r.framesDone) {
        const int pass = static_cast<int>(r.nextPass);
        if (pass == r.muteAt || pass == r.unmuteAt) {
            r.volume.ToggleMute();
            r.volume.Apply(r.sound);
        }
        for (const SoundCall& call : r.calls[r.nextPass]) {
            auto found = r.handles.find(call.path);
            if (found == r.handles.end()) {
                continue;
            }
            if (call.play) {
                r.bank.Play(found->second, call.loop);
                if (r.asBefore) {
                    Mix_Volume(r.bank.LastChannel(found->second), MIX_MAX_VOLUME);
                }
            } else {
                r.bank.Stop(found->second);
            }
        }
        ++r.nextPass;
    }
}

void Keep(std::vector<float>& into, long long at, const Uint8* stream, int bytes) {
    const long long room = static_cast<long long>(into.size()) - 2 * at;
    const long long count = std::min<long long>(bytes / sizeof(float), room);
    if (count > 0) {
        std::memcpy(into.data() + 2 * at, stream, count * sizeof(float));
    }
}

void BeforeBus(int, void* stream, int bytes, void* render) {
    auto& r = *static_cast<Render*>(render);
    Keep(r.summed, r.framesDone, static_cast<Uint8*>(stream), bytes);
}

void AfterMix(void* render, Uint8* stream, int bytes) {
    auto& r = *static_cast<Render*>(render);
    if (r.framesDone >= r.framesWanted) {
        return;
    }
    Keep(r.out, r.framesDone, stream, bytes);
    r.framesDone += bytes / static_cast<int>(2 * sizeof(float));
    MakeCalls(r);
    if (r.framesDone >= r.framesWanted) {
        SDL_SemPost(r.done);
    }
}

double Db(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -999.0;
}

struct Figures {
    long long clipped = 0;
    double peak = 0;
    double loudestSecondRms = 0;
    double loudest100msRms = 0;
};

// Over frames [from, to): samples at full scale or beyond (an s16 device
// clamps them to ±32767), the peak, and the loudest RMS of whole seconds
// and of 100 ms windows.
Figures Measure(const std::vector<float>& s, long long from, long long to) {
    Figures f;
    to = std::min<long long>(to, static_cast<long long>(s.size() / 2));
    auto rmsOf = [&](long long a, long long b) {
        double sum = 0;
        for (long long i = 2 * a; i < 2 * b; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
        }
        return b > a ? std::sqrt(sum / (2.0 * static_cast<double>(b - a))) : 0.0;
    };
    for (long long i = 2 * from; i < 2 * to; ++i) {
        const double a = std::fabs(s[i]);
        f.clipped += a >= 1.0;
        f.peak = std::max(f.peak, a);
    }
    for (long long a = from; a + kRate <= to; a += kRate) {
        f.loudestSecondRms = std::max(f.loudestSecondRms, rmsOf(a, a + kRate));
    }
    for (long long a = from; a + kRate / 10 <= to; a += kRate / 100) {
        f.loudest100msRms = std::max(f.loudest100msRms, rmsOf(a, a + kRate / 10));
    }
    return f;
}

void Print(const char* name, const Figures& f) {
    std::printf(
        "%s: clipped %lld, peak %.2f dBFS, loudest second %.2f dBFS RMS, loudest 100 ms %.2f dBFS "
        "RMS\n",
        name, f.clipped, Db(f.peak), Db(f.loudestSecondRms), Db(f.loudest100msRms));
}

// The share of frames in which the limiter took more than 1 dB off: the
// bus's output (kLookAhead - 1 frames late) against its input, at `gain`.
double ShareLimited(const std::vector<float>& in, const std::vector<float>& out, float gain) {
    constexpr int kDelay = kit::MasterBus::kLookAhead - 1;
    long long limited = 0;
    long long sounding = 0;
    for (std::size_t i = 0; 2 * (i + kDelay) + 1 < out.size(); ++i) {
        const double level = std::max(std::fabs(in[2 * i]), std::fabs(in[2 * i + 1]));
        if (level < 1e-3) {
            continue;
        }
        const double passed =
            std::max(std::fabs(out[2 * (i + kDelay)]), std::fabs(out[2 * (i + kDelay) + 1])) / gain;
        ++sounding;
        limited += passed < level * 0.891;
    }
    return sounding > 0 ? 100.0 * static_cast<double>(limited) / static_cast<double>(sounding) : 0;
}

double LargestStep(const std::vector<float>& s, long long from, long long to) {
    double largest = 0;
    to = std::min<long long>(to, static_cast<long long>(s.size() / 2));
    for (long long i = std::max(1LL, from); i < to; ++i) {
        for (int c = 0; c < 2; ++c) {
            largest =
                std::max(largest, std::fabs(static_cast<double>(s[2 * i + c]) - s[2 * i - 2 + c]));
        }
    }
    return largest;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: mix_render [--volume P] [--to PASS] [--mute-at PASS --unmute-at PASS] "
                 "[--as-before] TRACE\n       mix_render --coins\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    static Render r;
    int percent = 100;
    int toPass = -1;
    bool coins = false;
    const char* tracePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--volume" && valued) {
            percent = std::atoi(argv[++i]);
        } else if (arg == "--to" && valued) {
            toPass = std::atoi(argv[++i]);
        } else if (arg == "--mute-at" && valued) {
            r.muteAt = std::atoi(argv[++i]);
        } else if (arg == "--unmute-at" && valued) {
            r.unmuteAt = std::atoi(argv[++i]);
        } else if (arg == "--as-before") {
            r.asBefore = true;
        } else if (arg == "--coins") {
            coins = true;
        } else if (arg[0] != '-' && tracePath == nullptr) {
            tracePath = argv[i];
        } else {
            return Usage();
        }
    }
    const int burstPass = 90;
    if (coins) {
        r.calls.resize(burstPass + 60);
        r.calls[1].push_back({true, "File/Sound/money1.mp3", false});
        for (int i = 0; i < 10; ++i) {
            r.calls[burstPass].push_back(
                {true, "File/Sound/money" + std::to_string(i % 4 + 1) + ".mp3", false});
        }
    } else {
        std::string error;
        if (tracePath == nullptr) {
            return Usage();
        }
        if (!ReadTraceSounds(tracePath, &r.calls, &error)) {
            std::fprintf(stderr, "mix_render: %s\n", error.c_str());
            return 2;
        }
        if (toPass >= 0 && toPass + 1 < static_cast<int>(r.calls.size())) {
            r.calls.resize(toPass + 1);
        }
    }

    // The disk driver writes what it plays to a file: one of our own, gone
    // at the end. No delay: as fast as the mixer goes.
    const char* tmp = std::getenv("TMPDIR");
    std::string diskPath =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/mix_render_XXXXXX";
    char* diskFile = diskPath.data();
    const int fd = mkstemp(diskFile);
    if (fd < 0) {
        std::perror("mix_render: temporary file");
        return 2;
    }
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", diskFile, 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    std::string error;
    SDL_SetMainReady();
    if (SDL_Init(0) != 0 || !r.bank.Open(&error)) {
        std::fprintf(stderr, "mix_render: no audio device (%s)\n", error.c_str());
        unlink(diskFile);
        return 1;
    }
    r.sound.SetPlaying(true);
    r.volume.Set(percent, false);
    r.volume.Apply(r.sound);
    kit::TheMasterBus().Reset(kRate, r.volume.Gain());
    int next = 1;
    for (const auto& pass : r.calls) {
        for (const SoundCall& call : pass) {
            if (call.path.empty() || r.handles.count(call.path) != 0) {
                continue;
            }
            kit::LoadFailure failure;
            if (!r.bank.Load(next, call.path, 3, &failure)) {
                std::fprintf(stderr, "mix_render: %s: %s\n", call.path.c_str(),
                             failure.reason.c_str());
                r.bank.Close();
                unlink(diskFile);
                return 1;
            }
            r.handles[call.path] = next++;
        }
    }
    r.framesWanted = static_cast<long long>(r.calls.size()) * kFramesPerPass + kTailFrames;
    r.out.assign(2 * r.framesWanted, 0.0f);
    r.summed.assign(2 * r.framesWanted, 0.0f);
    r.done = SDL_CreateSemaphore(0);
    // The bus's input is kept by an effect that runs before it.
    SDL_LockAudio();
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    Mix_RegisterEffect(MIX_CHANNEL_POST, BeforeBus, nullptr, &r);
    if (!r.asBefore) {
        kit::AttachMasterBus();
    }
    kit::TheMasterBus().Reset(kRate, r.volume.Gain());
    r.framesDone = 0;
    Mix_SetPostMix(AfterMix, &r);
    SDL_UnlockAudio();
    SDL_SemWait(r.done);
    Mix_SetPostMix(nullptr, nullptr);
    r.bank.Close();
    SDL_DestroySemaphore(r.done);
    SDL_Quit();
    unlink(diskFile);

    if (r.asBefore) {
        // The s16 device clamped the sum.
        for (float& sample : r.out) {
            sample = std::clamp(sample, -1.0f, 1.0f);
        }
    }
    const long long all = r.framesWanted;
    if (coins) {
        const long long burst = static_cast<long long>(burstPass) * kFramesPerPass;
        const Figures one = Measure(r.out, 0, burst);
        const Figures ten = Measure(r.out, burst, all);
        Print("one coin", one);
        Print("ten coins", ten);
        std::printf(
            "ten coins against one: %+.2f dB (loudest 100 ms RMS), %+.2f dB (peak); ceiling %.2f "
            "dBFS\n",
            Db(ten.loudest100msRms) - Db(one.loudest100msRms), Db(ten.peak) - Db(one.peak),
            Db(kit::MasterBus::kCeiling));
        return 0;
    }
    std::printf("%lld passes at volume %d %%\n", static_cast<long long>(r.calls.size()), percent);
    Print("voices summed", Measure(r.summed, 0, all));
    Print("to the speaker", Measure(r.out, 0, all));
    if (!r.asBefore && r.muteAt < 0 && percent > 0) {
        std::printf("the limiter takes more than 1 dB off in %.2f %% of the sounding frames\n",
                    ShareLimited(r.summed, r.out, r.volume.Gain()));
    }
    if (r.muteAt >= 0 && r.unmuteAt >= 0) {
        const long long glide = kRate / 20;  // well past the glide
        const long long mute = static_cast<long long>(r.muteAt) * kFramesPerPass;
        const long long unmute = static_cast<long long>(r.unmuteAt) * kFramesPerPass;
        const double muteStep = std::max(LargestStep(r.out, mute - glide, mute + 2 * glide),
                                         LargestStep(r.out, unmute - glide, unmute + 2 * glide));
        const double musicStep = std::max(LargestStep(r.out, 0, mute - glide),
                                          LargestStep(r.out, unmute + 2 * glide, all));
        std::printf("largest step around mute and unmute %.5f; of the sound elsewhere %.5f\n",
                    muteStep, musicStep);
    }
    return 0;
}
