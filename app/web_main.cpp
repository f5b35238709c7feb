// The game in a browser page. The page's script starts it once every file
// of File/ and the font are in its file system, and passes the page's query
// as arguments:
//   (none)                        play: the keyboard and pads, real time
//   --seed S                      seed S instead of the clock
//   --keys SCRIPT --pass N        a scripted run: the key script's text (the
//                                 runner's format) drives passes 1 to N as
//                                 fast as they go, with seed S (else the
//                                 script's seed line, else 1), and the canvas
//                                 shows pass N's picture (N at most an
//                                 hour of play, 216000)
//   --realtime 1                  a scripted run at the game's own pace,
//                                 shown and heard frame by frame
//   --watch 1                     each pass's state, as a line of the
//                                 runner's trace, goes to the page
// Each round the player plays to its end goes to the page with its
// recording, for the page to keep the best (kit/web/page/kept_runs.js).
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "game/money_taken.h"
#include "kit/backend.h"
#include "kit/decimal.h"
#include "kit/kit.h"
#include "kit/web/page_bridge.h"
#include "kit/web/web_backend.h"
#include "program/language.h"
#include "program/overlay_catalogue.h"
#include "program/program.h"
#include "program/scene_mgr.h"
#include "program/trace.h"
#include "replay/key_script.h"
#include "replay/round_end.h"
#include "replay/session_recording.h"
#include "scene/scene_id.h"

namespace {

// Where the page's files lie in its file system.
constexpr const char* kGlyphPackFolder = "/font";
constexpr const char* kFontPath = "/font/brush.ttf";
constexpr const char* kCatalogueFolder = "/locale";
// The longest scripted run a page plays: an hour of the game's time, a few
// minutes in a browser. Far more would hold the page for hours.
constexpr unsigned long long kMostPasses = 60 * 60 * 60;

struct PageArguments {
    bool scripted = false;
    std::string keys;
    long pass = 0;
    bool seeded = false;
    std::uint32_t seed = 1;
    bool realTime = false;
    bool watch = false;
    std::optional<std::string> language;  // as a locale name: "en", "en_US", ...
};

bool ParseNumber(const char* text, unsigned long long max, unsigned long long& value) {
    const auto parsed = ParseDecimal(text, max);
    value = parsed.value_or(0);
    return parsed.has_value();
}

bool ParseArguments(int argc, char** argv, PageArguments& arguments, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        unsigned long long number = 0;
        if (option == "--keys") {
            arguments.keys = value;
            arguments.scripted = true;
        } else if (option == "--pass" && ParseNumber(value, kMostPasses, number) && number > 0) {
            arguments.pass = static_cast<long>(number);
        } else if (option == "--seed" && ParseNumber(value, 0xFFFFFFFFull, number)) {
            arguments.seed = static_cast<std::uint32_t>(number);
            arguments.seeded = true;
        } else if (option == "--realtime" && ParseNumber(value, 1, number)) {
            arguments.realTime = number == 1;
        } else if (option == "--watch" && ParseNumber(value, 1, number)) {
            arguments.watch = number == 1;
        } else if (option == "--lang") {
            arguments.language = value;
        } else {
            error = "cannot use " + option + " " + value;
            if (option == "--pass") {
                error += " (a pass from 1 to " + std::to_string(kMostPasses) + ")";
            }
            return false;
        }
    }
    if (arguments.scripted && arguments.pass == 0) {
        error = "a key script needs the pass to show";
        return false;
    }
    return true;
}

// Tells the page where the game is after each pass, and each round the
// player plays to its end with its recording (`recording`; nullptr for a
// scripted run); a scripted run stops after its last pass and leaves that
// picture on the canvas.
class PageHooks : public ProgramHooks {
  public:
    PageHooks(long lastPass, bool watch, SessionRecording* recording, std::uint32_t seed)
        : lastPass_(lastPass), recording_(recording), seed_(seed) {
        if (watch) {
            const cookie_io_functions_t toPage = {nullptr, &PageHooks::Collect, nullptr, nullptr};
            stateLines_ = fopencookie(this, "w", toPage);
            setvbuf(stateLines_, nullptr, _IOLBF, 0);
            trace_ = std::make_unique<Trace>(stateLines_);
            kit::SetObserver(trace_.get());
        }
    }
    ~PageHooks() override {
        kit::SetObserver(nullptr);
        trace_.reset();
        if (stateLines_ != nullptr) {
            std::fclose(stateLines_);
        }
    }
    PageHooks(const PageHooks&) = delete;
    PageHooks& operator=(const PageHooks&) = delete;

    void AfterStartup(const SceneMgr& scenes) override {
        if (trace_) {
            trace_->WriteLine(0, scenes);
        }
    }
    void AfterKeys(const PassKeys& keys) override {
        kit::SetTextOutlines(kit::page::HudOutline());  // O on the page changes it at any time
        if (recording_ != nullptr) {
            recording_->Record(keys.scriptKeys);
        }
    }
    bool WantsPass(int pass) override { return lastPass_ == 0 || pass <= lastPass_; }
    void AfterPass(int pass, const SceneMgr& scenes) override {
        const SceneId scene = scenes.CurrentId();
        if (recording_ != nullptr) {
            if (rounds_.After(scene) == RoundEndWatch::Change::kRoundEnded && recording_->Whole()) {
                kit::page::RoundEnded(moneyTaken, scene == SceneId::Result, pass, seed_,
                                      recording_->Script().c_str());
            }
            if (scene != SceneId::Game) {
                recording_->MakeRoom();  // between rounds: the next one records without allocating
            }
        }
        kit::page::PassDone(pass, SceneName(scene));
        if (trace_) {
            trace_->WriteLine(pass, scenes);
        }
        if (pass == lastPass_) {
            kit::ShowBackBuffer();
            kit::page::ScriptedRunShown(pass);
        }
    }

  private:
    // Gathers the trace's bytes and hands each whole line to the page.
    static ssize_t Collect(void* cookie, const char* bytes, size_t size) {
        auto* self = static_cast<PageHooks*>(cookie);
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\n') {
                kit::page::PassState(self->line_.c_str());
                self->line_.clear();
            } else {
                self->line_ += bytes[i];
            }
        }
        return static_cast<ssize_t>(size);
    }

    long lastPass_;  // 0: no last pass
    SessionRecording* recording_;
    std::uint32_t seed_;
    RoundEndWatch rounds_;
    std::FILE* stateLines_ = nullptr;
    std::unique_ptr<Trace> trace_;
    std::string line_;
};

}  // namespace

int main(int argc, char** argv) {
    PageArguments arguments;
    std::string error;
    KeyScript script;
    if (!ParseArguments(argc, argv, arguments, error) ||
        (arguments.scripted && !script.Parse(arguments.keys, error))) {
        std::fprintf(stderr, "doromoka: %s\n", error.c_str());
        kit::page::Failed(error.c_str());
        return 2;
    }
    // The page names the player's language (or the one its address asks
    // for); without a catalogue for it the game stays in Japanese.
    const std::string language =
        SelectLanguage(WantedLanguages(arguments.language, [](const char*) { return nullptr; }),
                       {kCatalogueFolder});
    // The prompt to go on, in that language (the page shows it).
    const kit::OverlayTexts overlayTexts = OverlayTextsFromCatalogue();
    kit::UseOverlayTexts(overlayTexts);
    kit::WebOptions options;
    options.glyphPackPath = std::string(kGlyphPackFolder) + "/glyphs-" + language + ".pack";
    options.fontPath = kFontPath;
    std::uint32_t seed = arguments.seed;
    if (arguments.scripted || arguments.seeded) {
        seed = arguments.seeded ? arguments.seed : script.Seed().value_or(1);
        kit::SeedRandom(seed);
    } else {
        seed = kit::SeedRandomFromClock();
    }
    // The player's rounds are recorded, for the page to keep the best; a
    // scripted run's are not the player's.
    std::unique_ptr<SessionRecording> recording;
    if (!arguments.scripted) {
        recording = std::make_unique<SessionRecording>(seed);
    }
    if (arguments.scripted) {
        options.keys = &script;
        options.realTime = arguments.realTime;
    }
    const std::unique_ptr<kit::Backend> backend = kit::MakeWebBackend(options);
    kit::UseBackend(backend.get());
    int status = 0;
    {
        PageHooks hooks(arguments.scripted ? arguments.pass : 0, arguments.watch, recording.get(),
                        seed);
        status = RunProgram(&hooks);
    }
    kit::UseBackend(nullptr);
    return status;
}
