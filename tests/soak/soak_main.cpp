// soak [CYCLES]: plays CYCLES full cycles of scenes (default 20) with random
// keys on the offscreen kit, the real program throughout, and checks that
// memory stays flat from cycle to cycle. Prints the resident set and the
// heap in use each time the title comes back. Run it under the sanitizers:
// any memory error or leak ends it with their report.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "program/data_folder.h"
#include "program/program.h"
#include "program/scene_mgr.h"
#include "tests/soak/memory_use.h"
#include "tests/soak/random_keys.h"

namespace {

// A cycle ends when the title comes back; so many passes without that mean
// the program is stuck.
constexpr int kMaxPassesPerCycle = 20000;
// Allowed growth from the end of the second cycle to the end of the last:
// the first cycles still warm caches (fonts, glyphs, the allocator's pools).
constexpr double kAllowedRssGrowthMb = 8.0;
constexpr double kAllowedHeapGrowthMb = 1.0;

class CycleCounter : public ProgramHooks {
  public:
    explicit CycleCounter(int wantedCycles) : wanted(wantedCycles) {}

    void AfterStartup(const SceneMgr&) override { figures.push_back(MeasureMemory()); }

    bool WantsPass(int pass) override {
        return cycles < wanted && pass - cycleStart <= kMaxPassesPerCycle;
    }

    void AfterPass(int pass, const SceneMgr& scenes) override {
        const bool onTitle = scenes.CurrentId() == SceneId::Start;
        if (onTitle && !wasOnTitle) {
            ++cycles;
            cycleStart = pass;
            figures.push_back(MeasureMemory());
            std::printf("cycle %2d ended at pass %7d: resident %7.1f MB, heap in use %7.2f MB\n",
                        cycles, pass, figures.back().residentMb, figures.back().heapMb);
            std::fflush(stdout);
        }
        wasOnTitle = onTitle;
    }

    int Cycles() const { return cycles; }
    const std::vector<MemoryUse>& Figures() const { return figures; }

  private:
    int wanted;
    int cycles = 0;
    int cycleStart = 0;
    bool wasOnTitle = true;
    std::vector<MemoryUse> figures;  // at start-up, then at the end of each cycle
};

}  // namespace

int main(int argc, char** argv) {
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 20;
    if (wanted < 2) {
        std::fprintf(stderr, "usage: soak [CYCLES >= 2]\n");
        return 2;
    }
    std::string error;
    if (!FindDataFolder("", error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    kit::SeedRandom(20240601);
    RandomKeys keys(7);
    std::unique_ptr<kit::Backend> backend =
        kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .keys = &keys});
    kit::UseBackend(backend.get());

    CycleCounter counter(wanted);
    const int status = RunProgram(&counter);
    kit::UseBackend(nullptr);
    backend.reset();

    if (status != 0 || counter.Cycles() != wanted) {
        std::printf("FAIL: status %d after %d of %d cycles\n", status, counter.Cycles(), wanted);
        return 1;
    }
    const MemoryUse& second = counter.Figures()[2];
    const MemoryUse& last = counter.Figures().back();
    const double rssGrowth = last.residentMb - second.residentMb;
    const double heapGrowth = last.heapMb - second.heapMb;
    std::printf(
        "from the end of cycle 2 to the end of cycle %d: resident %+.1f MB, heap %+.2f MB\n",
        wanted, rssGrowth, heapGrowth);
    if (rssGrowth > kAllowedRssGrowthMb || heapGrowth > kAllowedHeapGrowthMb) {
        std::printf("FAIL: memory grows from cycle to cycle\n");
        return 1;
    }
    return 0;
}
