// The desktop's session: the SDL window with the player's interface around
// the game (kit/sdl_comforts), the kept runs written before a lost display
// ends the process, and a kept run chosen at the title watched in a new
// program.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/play_session.h"
#include "app/run_keeper.h"
#include "kit/sdl/display_loss.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/sdl_comforts/desktop_comforts.h"
#include "program/overlay_catalogue.h"

namespace {

// The session's kept runs while the window lives: a lost display ends the
// process at once, but not before the runs handed over are written.
RunKeeper* keptRuns = nullptr;

void FinishKeptRuns() {
    keptRuns->FinishWriting();
}

class SdlPlatform : public SessionPlatform {
  public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override { WindowClosed(); }

    std::unique_ptr<kit::Backend> OpenWindow(const SessionWindow& window) override {
        keptRuns = window.runs;
        kit::FinishBeforeDisplayLossEnds(&FinishKeptRuns);
        kit::ComfortOptions comfortOptions;
        overlayTexts_.emplace(OverlayTextsFromCatalogue());
        comfortOptions.overlayTexts = &*overlayTexts_;
        comfortOptions.settings = window.settings;
        comfortOptions.settingsListener = window.settingsListener;
        comfortOptions.scoreBoard = &window.runs->Board();
        comfortOptions.replay = window.replay != nullptr;
        comfortOptions.replayListener = window.replayListener;
        // The player's interface around the game, beside the window.
        comforts_.emplace(comfortOptions);
        kit::SdlOptions kitOptions;
        kitOptions.scale = window.scale;
        kitOptions.fullscreen = window.settings.fullscreen;
        kitOptions.pixelPerfect = window.settings.pixelPerfect;
        kitOptions.keys = window.replay;
        kitOptions.companion = &*comforts_;
        return kit::MakeSdlBackend(kitOptions);
    }

    void WindowClosed() override {
        comforts_.reset();
        if (keptRuns != nullptr) {
            kit::FinishBeforeDisplayLossEnds(nullptr);
            keptRuns = nullptr;
        }
    }

  private:
    std::optional<kit::OverlayTexts> overlayTexts_;
    std::optional<kit::DesktopComforts> comforts_;
};

// Watches the kept run at `path` as `doromoka --replay PATH` does, with the
// window's language and display options: the program starts afresh (a
// fresh display connection, nothing left of the first window). Returns
// only when it cannot.
int WatchInNewProgram(const PlayOptions& options, const std::string& language,
                      const std::string& path) {
    std::vector<std::string> words = {"doromoka"};
    for (std::string& word : WatchArguments(options, language, path)) {
        words.push_back(std::move(word));
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv("/proc/self/exe", argv.data());
    std::fprintf(stderr, "doromoka: cannot start the replay of %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
}

}  // namespace

int RunPlaySession(const PlayOptions& options, const std::string& language) {
    std::string chosen;
    int status = 0;
    {
        SdlPlatform platform;
        status = RunSessionWindow(options, platform, chosen);
    }
    if (status != 0 || chosen.empty()) {
        return status;
    }
    return WatchInNewProgram(options, language, chosen);
}
