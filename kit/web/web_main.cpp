// The game in a browser page. The page's script starts it once every file
// of File/ and the font are in its file system, and passes the page's query
// as arguments:
//   (none)                        play: the keyboard and pads, real time
//   --keys SCRIPT --pass N        a scripted run: the key script's text
//   [--seed S]                    (the runner's format) drives passes 1 to N
//                                 as fast as they go, with seed S (else 1),
//                                 and the canvas shows pass N's picture.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/program.h"
#include "app/sim/key_script.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/web/page_bridge.h"
#include "kit/web/web_backend.h"

namespace {

constexpr const char* kFontPath = "/font/brush.ttf";

struct PageArguments {
    bool scripted = false;
    std::string keys;
    long pass = 0;
    std::uint32_t seed = 1;
};

bool ParseNumber(const char* text, unsigned long long max, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-' && value <= max;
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
        } else if (option == "--pass" && ParseNumber(value, 10000000, number) && number > 0) {
            arguments.pass = static_cast<long>(number);
        } else if (option == "--seed" && ParseNumber(value, 0xFFFFFFFFull, number)) {
            arguments.seed = static_cast<std::uint32_t>(number);
        } else {
            error = "cannot use " + option + " " + value;
            return false;
        }
    }
    if (arguments.scripted && arguments.pass == 0) {
        error = "a key script needs the pass to show";
        return false;
    }
    return true;
}

// A scripted run stops after its pass and leaves that picture on the canvas.
class ScriptedRun : public ProgramHooks {
  public:
    explicit ScriptedRun(long lastPass) : lastPass_(lastPass) {}
    bool WantsPass(int pass) override { return pass <= lastPass_; }
    void AfterPass(int pass, const SceneMgr&) override {
        if (pass == lastPass_) {
            kit::ShowBackBuffer();
            kit::page::ScriptedRunShown(pass);
        }
    }

  private:
    long lastPass_;
};

}  // namespace

int main(int argc, char** argv) {
    PageArguments arguments;
    std::string error;
    KeyScript script;
    if (!ParseArguments(argc, argv, arguments, error) ||
        (arguments.scripted && !script.Parse(arguments.keys, error))) {
        std::fprintf(stderr, "doromoka: %s\n", error.c_str());
        return 2;
    }
    kit::WebOptions options;
    options.fontPath = kFontPath;
    std::unique_ptr<ProgramHooks> hooks;
    if (arguments.scripted) {
        kit::SeedRandom(arguments.seed);
        options.keys = &script;
        options.realTime = false;
        hooks = std::make_unique<ScriptedRun>(arguments.pass);
    } else {
        kit::SeedRandomFromClock();
        hooks = std::make_unique<ProgramHooks>();
    }
    const std::unique_ptr<kit::Backend> backend = kit::MakeWebBackend(options);
    kit::UseBackend(backend.get());
    const int status = RunProgram(hooks.get());
    kit::UseBackend(nullptr);
    return status;
}
