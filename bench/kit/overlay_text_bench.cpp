// What the window's overlay texts cost the first time they show: each
// overlay drawn once on a fresh overlay (its fonts opened and glyphs
// rasterised as it goes), against the same after WindowOverlay::Prepare,
// whose own cost (the start-up's) is printed too. In milliseconds of CPU
// (and of the wall clock), the worst of several runs. A figure to read,
// not a test.
//
//   overlay_text_bench [runs]   (3 runs by default)
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/thread_cpu_time.h"
#include "kit/overlay_texts.h"
#include "kit/sdl_comforts/window_overlay.h"
#include "program/overlay_catalogue.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Cost {
    double cpu = 0;
    double wall = 0;
};

Cost Time(const std::function<void()>& work) {
    const double cpu = CpuMs();
    const Clock::time_point wall = Clock::now();
    work();
    return {CpuMs() - cpu, std::chrono::duration<double, std::milli>(Clock::now() - wall).count()};
}

// What the program hands over for the notices and the table.
constexpr const char* kWords =
    "新記録！記録の%d位に入った！1,234,567円グッドエンドバッドエンド最高記録　%s（%s）-: ";

// Each overlay as it first shows in a session.
std::vector<std::pair<const char*, std::function<void(kit::WindowOverlay&)>>> Showings(
    const kit::PixelBuffer& picture) {
    return {
        {"result notice",
         [&picture](kit::WindowOverlay& o) { o.WithNotice(picture, "記録の3位に入った！"); }},
        {"prompt",
         [&picture](kit::WindowOverlay& o) {
             char prompt[128];
             std::snprintf(prompt, sizeof prompt, kit::OverlayTextsInUse().prompt, "Z");
             o.WithPrompt(picture, prompt, 255);
         }},
        {"volume indicator",
         [&picture](kit::WindowOverlay& o) { o.WithIndicator(picture, kit::MasterVolume()); }},
        {"pause screen",
         [](kit::WindowOverlay& o) {
             kit::ControlNames names;
             names.punchKey = "Z";
             names.best = "最高記録　213,400円（グッドエンド）";
             o.PauseScreen(names, kit::MasterVolume());
         }},
        {"score table",
         [](kit::WindowOverlay& o) {
             o.ScoreTable({{"213,400円", "グッドエンド", "2026-12-16 07:40:12"}}, 0, "Z");
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "overlay_text_bench: no fonts: %s\n", TTF_GetError());
        return 1;
    }
    const kit::OverlayTexts texts = OverlayTextsFromCatalogue();
    kit::UseOverlayTexts(texts);
    const kit::PixelBuffer picture(640, 480, 0xFF000000u);
    const auto showings = Showings(picture);
    std::vector<Cost> cold(showings.size());
    std::vector<Cost> warm(showings.size());
    Cost prepare;
    const auto worse = [](Cost& kept, const Cost& cost) {
        kept.cpu = std::max(kept.cpu, cost.cpu);
        kept.wall = std::max(kept.wall, cost.wall);
    };
    for (int run = 0; run < runs; ++run) {
        kit::WindowOverlay fresh;
        fresh.Open(640, 480);
        fresh.BeginPause(picture);
        for (std::size_t i = 0; i < showings.size(); ++i) {
            worse(cold[i], Time([&] { showings[i].second(fresh); }));
        }
        fresh.Close();
        kit::WindowOverlay prepared;
        prepared.Open(640, 480);
        prepared.BeginPause(picture);
        worse(prepare, Time([&] { prepared.Prepare(kWords); }));
        for (std::size_t i = 0; i < showings.size(); ++i) {
            worse(warm[i], Time([&] { showings[i].second(prepared); }));
        }
        prepared.Close();
    }
    std::printf("overlay first showing, worst of %d runs, ms of CPU (wall)\n", runs);
    std::printf("  %-18s %20s %20s\n", "overlay", "unprepared", "prepared");
    for (std::size_t i = 0; i < showings.size(); ++i) {
        std::printf("  %-18s %10.2f (%7.2f) %10.2f (%7.2f)\n", showings[i].first, cold[i].cpu,
                    cold[i].wall, warm[i].cpu, warm[i].wall);
    }
    std::printf("  Prepare at start-up: %.2f (%.2f)\n", prepare.cpu, prepare.wall);
    kit::UseOverlayTexts(kit::OverlayTexts{});
    TTF_Quit();
    return 0;
}
