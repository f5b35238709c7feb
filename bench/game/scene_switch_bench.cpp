// How long the frames at the scene switches take: the whole program on the
// offscreen SDL kit (pictures, text and sounds as in the window, no real
// time), driven through title -> opening -> round -> ending -> title. Prints
// the time to the first picture, each switch's frame (update and draw), and
// the slowest and the median frame elsewhere, in milliseconds. A figure to
// read, not a test: a frame that does blocking work at a switch (opening a
// font, rasterising a scene's glyphs, decoding a picture or a sound) shows
// as a switch frame far above the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "kit/key_source.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "scene/scene_id.h"
#include "scene/scene_mgr.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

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

class Stopwatch : public ProgramHooks {
  public:
    Stopwatch(Clock::time_point start, int lastPass) : start_(start), lastPass_(lastPass) {}

    void AfterStartup(const SceneMgr& scenes) override {
        startupMs = Ms(Clock::now() - start_);
        scene_ = scenes.CurrentId();
    }
    void AfterKeys(const char*) override { passStart_ = Clock::now(); }
    bool WantsPass(int pass) override { return pass <= lastPass_; }
    void AfterPass(int pass, const SceneMgr& scenes) override {
        const double ms = Ms(Clock::now() - passStart_);
        if (scenes.CurrentId() != scene_) {
            switches.push_back({std::string(SceneName(scene_)) + " -> " +
                                    SceneName(scenes.CurrentId()) + " (pass " +
                                    std::to_string(pass) + ")",
                                ms});
            scene_ = scenes.CurrentId();
        } else if (pass > 1) {
            others.push_back(ms);
        }
    }

    double startupMs = 0;
    std::vector<std::pair<std::string, double>> switches;
    std::vector<double> others;

  private:
    Clock::time_point start_;
    int lastPass_;
    Clock::time_point passStart_;
    SceneId scene_ = SceneId::None;
};

}  // namespace

int main() {
    // Title -> opening at pass 4, opening -> round at 7; the round ends
    // after 5400 updates and the ending takes Z after 300 more.
    constexpr int kEndingZ = 6 + 5400 + 2 + 320;
    PressesOfZ keys({3, 6, kEndingZ});
    kit::SeedRandom(1);
    const auto start = Clock::now();
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .keys = &keys});
    kit::UseBackend(backend.get());
    Stopwatch watch(start, kEndingZ + 5);
    const int status = RunProgram(&watch);
    kit::UseBackend(nullptr);
    if (status != 0) {
        std::fprintf(stderr, "scene_switch_bench: the program could not start\n");
        return 1;
    }

    std::printf("start-up to the first pass: %8.2f ms\n", watch.startupMs);
    for (const auto& [what, ms] : watch.switches) {
        std::printf("switch %-32s %8.2f ms\n", what.c_str(), ms);
    }
    std::vector<double> others = watch.others;
    std::sort(others.begin(), others.end());
    if (!others.empty()) {
        std::printf("other frames: median %.2f ms, slowest %.2f ms (%zu frames)\n",
                    others[others.size() / 2], others.back(), others.size());
    }
    return 0;
}
