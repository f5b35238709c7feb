// How long the frames at the scene switches take: the whole program on the
// offscreen SDL kit (pictures, text and sounds as in the window, no real
// time), driven twice round title -> opening -> round -> ending -> title.
// Prints the time to the first picture, and for each switch the time of its
// frame (update and draw) and of the slowest of the first frames of the new
// scene, then the median and the slowest frame elsewhere, in milliseconds,
// each the worst of several runs of the program. A figure to read, not a
// test: a scene that does blocking work as it starts (opening a font,
// rasterising glyphs, decoding a picture or a sound, rendering the field)
// shows as a switch far above the median.
//
//   scene_switch_bench [runs]   (3 runs by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/thread_cpu_time.h"
#include "kit/key_source.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "program/program.h"
#include "program/scene_mgr.h"
#include "scene/scene_id.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A frame's time on the wall clock and in CPU.
struct FrameTime {
    double wall = 0;
    double cpu = 0;

    void KeepSlower(const FrameTime& other) {
        wall = std::max(wall, other.wall);
        cpu = std::max(cpu, other.cpu);
    }
};

// One lap: Z at the title (pass 3), in the opening (6), and in the ending
// once it takes Z: the round ends after 5400 updates and the ending takes Z
// after 300 more.
constexpr int kLap = 6 + 5400 + 2 + 320;
constexpr int kLaps = 2;
// The frames of a new scene watched after its switch, the switch's own first.
constexpr int kFramesAfterSwitch = 10;

// Z goes down for one pass at each of `presses` (pass numbers from 1).
class PressesOfZ : public kit::KeySource {
  public:
    explicit PressesOfZ(std::vector<int> presses) : presses_(std::move(presses)) {}
    void Read(char* keys) override {
        ++pass_;
        std::memset(keys, 0, 256);
        keys[0x2C] = std::count(presses_.begin(), presses_.end(), pass_) > 0 ? 1 : 0;
    }

  private:
    std::vector<int> presses_;
    int pass_ = 0;
};

struct Switch {
    std::string what;
    FrameTime first;    // the switch's frame
    FrameTime slowest;  // the slowest of the new scene's first frames
};

class Stopwatch : public ProgramHooks {
  public:
    explicit Stopwatch(int lastPass) : start_(Clock::now()), lastPass_(lastPass) {}

    void AfterStartup(const SceneMgr& scenes) override {
        startupMs = Ms(Clock::now() - start_);
        scene_ = scenes.CurrentId();
    }
    void AfterKeys(const PassKeys&) override {
        passStart_ = Clock::now();
        passCpuStart_ = CpuMs();
    }
    bool WantsPass(int pass) override { return pass <= lastPass_; }
    void AfterPass(int pass, const SceneMgr& scenes) override {
        const FrameTime time{Ms(Clock::now() - passStart_), CpuMs() - passCpuStart_};
        if (scenes.CurrentId() != scene_) {
            const int lap = (pass - 2) / kLap + 1;  // an ending -> title ends its lap
            switches.push_back({std::string(SceneName(scene_)) + " -> " +
                                    SceneName(scenes.CurrentId()) + ", lap " + std::to_string(lap),
                                time, time});
            scene_ = scenes.CurrentId();
            sinceSwitch_ = 1;
        } else if (sinceSwitch_ > 0 && sinceSwitch_ < kFramesAfterSwitch) {
            switches.back().slowest.KeepSlower(time);
            ++sinceSwitch_;
        } else if (pass > 1) {
            others.push_back(time);
        }
    }

    double startupMs = 0;
    std::vector<Switch> switches;
    std::vector<FrameTime> others;

  private:
    Clock::time_point start_;
    int lastPass_;
    Clock::time_point passStart_;
    double passCpuStart_ = 0;
    SceneId scene_ = SceneId::None;
    int sinceSwitch_ = 0;
};

// One run of the whole program, watched by `watch`; false when it could not
// start.
bool RunOnce(Stopwatch& watch) {
    std::vector<int> presses;
    for (int lap = 0; lap < kLaps; ++lap) {
        for (int pass : {3, 6, kLap}) {
            presses.push_back(lap * kLap + pass);
        }
    }
    PressesOfZ keys(presses);
    kit::SeedRandom(1);
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .keys = &keys});
    kit::UseBackend(backend.get());
    const int status = RunProgram(&watch);
    kit::UseBackend(nullptr);
    return status == 0;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string loadBefore = LoadAverage();
    double startup = 0;
    std::vector<Switch> worst;
    std::vector<FrameTime> others;
    for (int run = 0; run < runs; ++run) {
        Stopwatch watch(kLaps * kLap + 5);
        if (!RunOnce(watch)) {
            std::fprintf(stderr, "scene_switch_bench: the program could not start\n");
            return 1;
        }
        startup = std::max(startup, watch.startupMs);
        if (worst.empty()) {
            worst = watch.switches;
        }
        for (std::size_t i = 0; i < worst.size() && i < watch.switches.size(); ++i) {
            worst[i].first.KeepSlower(watch.switches[i].first);
            worst[i].slowest.KeepSlower(watch.switches[i].slowest);
        }
        others.insert(others.end(), watch.others.begin(), watch.others.end());
    }

    std::printf("the worst of %d runs, ms of wall clock / of CPU (load average before: %s)\n", runs,
                loadBefore.c_str());
    std::printf("start-up to the first pass: %8.2f\n", startup);
    const std::string firstFrames = "first " + std::to_string(kFramesAfterSwitch);
    std::printf("%-26s %17s %17s\n", "switch", "its frame", firstFrames.c_str());
    for (const Switch& s : worst) {
        std::printf("%-26s %8.2f /%7.2f %8.2f /%7.2f\n", s.what.c_str(), s.first.wall, s.first.cpu,
                    s.slowest.wall, s.slowest.cpu);
    }
    if (!others.empty()) {
        auto byCpu = [](const FrameTime& a, const FrameTime& b) { return a.cpu < b.cpu; };
        std::sort(others.begin(), others.end(), byCpu);
        double slowestWall = 0;
        for (const FrameTime& f : others) {
            slowestWall = std::max(slowestWall, f.wall);
        }
        std::printf("other frames: CPU median %.2f, slowest %.2f; wall slowest %.2f (%zu frames)\n",
                    others[others.size() / 2].cpu, others.back().cpu, slowestWall, others.size());
    }
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
