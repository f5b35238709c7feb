// One frame of the busiest round beside a bare frame (clear, one 640 x 480
// copy, present) on the same kit in the same run: on the recording kit the
// rules alone, on the offscreen SDL kit the rules and the pictures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/game/busy_round.h"
#include "common/assets.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/recording_backend.h"
#include "kit/sdl/sdl_backend.h"

namespace {

class NoChanges : public ISceneChanger {
  public:
    void ChangeScene(SceneId) override {}
};

// Starts a kit as the program does; false (with the reason) when it cannot.
bool StartKit(kit::Backend& backend, benchmark::State& state) {
    // The backend is chosen before Init, since Init and every later kit call act on whichever
    // backend is in use.
    kit::UseBackend(&backend);
    if (kit::Init() != 0) {
        state.SkipWithError(kit::LastError());
        // The backend lives in the caller and is gone after it returns, so the kit is pointed at
        // none before the benchmark is skipped.
        kit::UseBackend(nullptr);
        return false;
    }
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetFontType(2);
    kit::SetFontFace("HGP行書体", -1);
    kit::SetFontSize(20);
    // Assets load only after Init has succeeded and the font is set, because loading goes through
    // the kit.
    LoadAssets();
    return true;
}

void StopKit() {
    kit::End();
    kit::UseBackend(nullptr);
}

// Times clear + Update + Draw + present from the same busy state each time.
void TimeGameFrames(benchmark::State& state, BusyRound::Crowd crowd) {
    NoChanges changes;
    // Seeding before the game is built and initialised gives every run the same random choices, so
    // runs and kits compare like for like.
    kit::SeedRandom(3);
    S_Game game(&changes);
    game.Initialize();
    // BusyRound is built after Initialize, so the busy state it keeps stands on an initialised
    // round.
    BusyRound busy(game, crowd);
    for (auto _ : state) {
        // Restoring sits outside the timed span, so only the frame itself counts; without it each
        // iteration would start from where the last one left the round.
        busy.Restore();
        const auto start = std::chrono::steady_clock::now();
        kit::ClearTarget();
        game.Update();
        game.Draw();
        kit::PresentFrame();
        const auto end = std::chrono::steady_clock::now();
        // With UseManualTime, only this span goes into the figure, not Restore or the loop's own
        // work.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // Finalize comes before StopKit in both callers, while the kit the game drew with is still
    // running.
    game.Finalize();
}

void TimeBareFrames(benchmark::State& state) {
    // The surface is made once, before timing, so the loop times only clear, copy and present.
    const int view = kit::MakeSurface(640, 480, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kit::ClearTarget();
        kit::DrawImage(0, 0, view, 0);
        kit::PresentFrame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    kit::DeleteImage(view);
}

void RecordingGameFrame(benchmark::State& state, BusyRound::Crowd crowd) {
    kit::RecordingBackend backend;
    // With logging off, the recording kit's figure shows the rules rather than a log of every
    // call.
    backend.SetLogging(false);
    if (StartKit(backend, state)) {
        TimeGameFrames(state, crowd);
        StopKit();
    }
}

void RecordingBareFrame(benchmark::State& state) {
    kit::RecordingBackend backend;
    backend.SetLogging(false);
    if (StartKit(backend, state)) {
        TimeBareFrames(state);
        StopKit();
    }
}

// `fast` becomes the SDL kit's fastSurfaces option, which is what the fast_ and plain_ captures
// below compare.
void SdlGameFrame(benchmark::State& state, bool fast, BusyRound::Crowd crowd) {
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .fastSurfaces = fast});
    if (StartKit(*backend, state)) {
        TimeGameFrames(state, crowd);
        StopKit();
    }
}

void SdlBareFrame(benchmark::State& state) {
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true});
    if (StartKit(*backend, state)) {
        TimeBareFrames(state);
        StopKit();
    }
}

}  // namespace

constexpr auto kInView = BusyRound::Crowd::InView;
constexpr auto kSpread = BusyRound::Crowd::AllOverTheField;

// Manual time makes these figures the spans the timing functions measure, in microseconds; each
// kit's bare frame gives the floor that its game frames are read against.
BENCHMARK(RecordingBareFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecordingGameFrame, in_view, kInView)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecordingGameFrame, spread, kSpread)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlBareFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlGameFrame, fast_in_view, true, kInView)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlGameFrame, fast_spread, true, kSpread)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlGameFrame, plain_in_view, false, kInView)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlGameFrame, plain_spread, false, kSpread)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
