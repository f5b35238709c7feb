// Runs a fixed number of frames of one kind on the offscreen SDL kit, for
// counting instructions under callgrind: only the measured frames are
// collected when run with --collect-atstart=no. Deterministic, unlike the
// wall-clock benchmarks on a shared machine.
//
//   frame_profile KIND [frames] [plain]   one kind, `frames` measured frames
//   frame_profile time [batches]          CPU time per frame of every kind
//
// KIND: bare (clear, one 640 x 480 surface copy, present); in_view and
// spread (the busiest round: clear, Update, Draw, present, with the crowd in
// the view or spread over the field, the same state every frame as in the
// game's benchmark); in_view_moving and spread_moving (the same with every
// sprite moving, as in a real round). `time` runs batches of every kind in
// turn on one kit and keeps each kind's fastest batch, so that other work on
// the machine disturbs the figures less. Run from the repository root.
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/game/busy_round.h"
#include "common/assets.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"

namespace {

// With FRAME_PROFILE_HASH set, a hash of every measured frame's picture goes
// to standard output, to check that a change of the kit keeps every pixel.
void HashScreen() {
    if (std::getenv("FRAME_PROFILE_HASH") == nullptr) {
        return;
    }
    static std::vector<std::uint32_t> screen(640 * 480);
    kit::ReadBackBuffer(screen.data());
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint32_t v : screen) {
        hash = (hash ^ v) * 1099511628211ull;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
}

class NoChanges : public ISceneChanger {
  public:
    void ChangeScene(SceneId) override {}
};

class Scene {
  public:
    virtual ~Scene() = default;
    virtual void Frame() = 0;
};

class BareScene : public Scene {
  public:
    BareScene() : view_(kit::MakeSurface(640, 480, 0)) {}
    ~BareScene() override { kit::DeleteImage(view_); }
    void Frame() override {
        kit::ClearTarget();
        kit::DrawImage(0, 0, view_, 0);
        kit::PresentFrame();
    }

  private:
    int view_;
};

// moving: every coin and figure shifted a little each frame and the glow on
// every other frame, as in a real round, so that no sprite can be kept from
// one frame to the next.
class RoundScene : public Scene {
  public:
    RoundScene(BusyRound::Crowd crowd, bool moving)
        : game_(&changes_), moving_(moving), busy_((Start(), game_), crowd) {}
    ~RoundScene() override { game_.Finalize(); }
    void Frame() override {
        busy_.Restore();
        if (moving_) {
            ++count_;
            const float dx = static_cast<float>(count_ % 7 - 3);
            const float dy = static_cast<float>(count_ % 5 - 2);
            for (Coin& c : game_.coins) {
                c.x += dx;
                c.y -= dy;
            }
            for (Passerby& p : game_.passersby) {
                p.x -= dx;
                p.y += dy;
            }
            game_.frame += count_ % 2;
        }
        kit::ClearTarget();
        game_.Update();
        game_.Draw();
        kit::PresentFrame();
    }

  private:
    void Start() {
        kit::SeedRandom(3);
        game_.Initialize();
    }

    NoChanges changes_;
    S_Game game_;
    bool moving_;
    BusyRound busy_;
    int count_ = 0;
};

std::unique_ptr<Scene> MakeScene(const std::string& kind) {
    if (kind == "bare") {
        return std::make_unique<BareScene>();
    }
    if (kind == "in_view" || kind == "in_view_moving") {
        return std::make_unique<RoundScene>(BusyRound::Crowd::InView, kind != "in_view");
    }
    if (kind == "spread" || kind == "spread_moving") {
        return std::make_unique<RoundScene>(BusyRound::Crowd::AllOverTheField, kind != "spread");
    }
    return nullptr;
}

constexpr int kWarmUp = 40;  // glyphs, the scenery cache

int Measure(const std::string& kind, int frames) {
    auto scene = MakeScene(kind);
    if (!scene) {
        std::fprintf(stderr, "frame_profile: unknown kind %s\n", kind.c_str());
        return 2;
    }
    for (int i = 0; i < kWarmUp; ++i) {
        scene->Frame();
    }
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i) {
        scene->Frame();
        HashScreen();
    }
    CALLGRIND_TOGGLE_COLLECT;
    if (const char* png = std::getenv("FRAME_PROFILE_PNG")) {
        kit::SaveBackBufferPng(png);  // the last frame, to see what was counted
    }
    return 0;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int Time(int batches) {
    const char* kinds[] = {"bare", "in_view", "spread", "in_view_moving", "spread_moving"};
    constexpr int kFramesPerBatch = 50;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<double> best;
    for (const char* kind : kinds) {
        scenes.push_back(MakeScene(kind));
        best.push_back(1e9);
    }
    for (int b = 0; b < batches; ++b) {
        for (std::size_t k = 0; k < scenes.size(); ++k) {
            for (int i = 0; i < (b == 0 ? kWarmUp : 0); ++i) {
                scenes[k]->Frame();
            }
            const double start = ThreadSeconds();
            for (int i = 0; i < kFramesPerBatch; ++i) {
                scenes[k]->Frame();
            }
            best[k] = std::min(best[k], (ThreadSeconds() - start) / kFramesPerBatch);
        }
    }
    for (std::size_t k = 0; k < scenes.size(); ++k) {
        std::printf("%-15s %7.1f us  %.2fx bare\n", kinds[k], best[k] * 1e6, best[k] / best[0]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "in_view";
    const int count = argc > 2 ? std::atoi(argv[2]) : 20;
    const bool plain = argc > 3 && std::strcmp(argv[3], "plain") == 0;
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{.offscreen = true, .fastSurfaces = !plain});
    kit::UseBackend(backend.get());
    if (kit::Init() != 0) {
        std::fprintf(stderr, "frame_profile: %s\n", kit::LastError());
        return 1;
    }
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetFontType(2);
    kit::SetFontFace("HGP行書体", -1);
    kit::SetFontSize(20);
    LoadAssets();
    const int result = kind == "time" ? Time(count) : Measure(kind, count);
    kit::End();
    kit::UseBackend(nullptr);
    return result;
}
