// Runs a fixed number of frames of one kind on the offscreen SDL kit, for
// counting instructions under callgrind: only the timed frames are
// collected when run with --collect-atstart=no. Deterministic, unlike the
// wall-clock benchmarks on a shared machine.
//
//   frame_profile bare|in_view|spread|in_view_moving|spread_moving [frames] [plain]
//
// bare: clear, one 640 x 480 surface copy, present. in_view and spread: the
// busiest round (clear, Update, Draw, present) with the crowd in the view or
// spread over the field; *_moving with every sprite moving. Run from the repository root (the
// game's pictures).
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "bench/game/busy_round.h"
#include "game/s_game.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"

namespace {

// With FRAME_PROFILE_HASH set, a hash of every timed frame's picture goes to
// standard output, to check that a change of the kit keeps every pixel.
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

void RunBare(int frames) {
    const int view = kit::MakeSurface(640, 480, 0);
    auto frame = [&] {
        kit::ClearTarget();
        kit::DrawImage(0, 0, view, 0);
        kit::PresentFrame();
    };
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i) {
        frame();
        HashScreen();
    }
    CALLGRIND_TOGGLE_COLLECT;
    kit::DeleteImage(view);
}

// moving: every coin and figure shifted a little each frame and the glow on
// every other frame, as in a real round, so that no sprite can be kept from
// one frame to the next.
void RunRound(int frames, BusyRound::Crowd crowd, bool moving) {
    NoChanges changes;
    kit::SeedRandom(3);
    S_Game game(&changes);
    game.Initialize();
    BusyRound busy(game, crowd);
    int count = 0;
    auto frame = [&] {
        busy.Restore();
        if (moving) {
            ++count;
            const float dx = static_cast<float>(count % 7 - 3);
            const float dy = static_cast<float>(count % 5 - 2);
            for (Coin& c : game.coins) {
                c.x += dx;
                c.y -= dy;
            }
            for (Passerby& p : game.passersby) {
                p.x -= dx;
                p.y += dy;
            }
            game.frame += count % 2;
        }
        kit::ClearTarget();
        game.Update();
        game.Draw();
        kit::PresentFrame();
    };
    for (int i = 0; i < 40; ++i) {
        frame();  // warm up: glyphs, the scenery cache
    }
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i) {
        frame();
        HashScreen();
    }
    CALLGRIND_TOGGLE_COLLECT;
    if (const char* png = std::getenv("FRAME_PROFILE_PNG")) {
        kit::SaveBackBufferPng(png);  // the last frame, to see what was counted
    }
    game.Finalize();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "in_view";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 20;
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
    if (kind == "bare") {
        RunBare(frames);
    } else if (kind == "in_view" || kind == "in_view_moving") {
        RunRound(frames, BusyRound::Crowd::InView, kind != "in_view");
    } else if (kind == "spread" || kind == "spread_moving") {
        RunRound(frames, BusyRound::Crowd::AllOverTheField, kind != "spread");
    } else {
        std::fprintf(stderr, "frame_profile: unknown kind %s\n", kind.c_str());
        return 2;
    }
    kit::End();
    kit::UseBackend(nullptr);
    return 0;
}
