// doromoka-sim: the real program with no window, no sound device and no real
// time, driven by a key script, writing a state trace and screenshots.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/data_folder.h"
#include "app/program.h"
#include "app/sim/key_script.h"
#include "app/sim/sim_backend.h"
#include "app/sim/sim_options.h"
#include "app/sim/trace.h"
#include "kit/kit.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "doromoka-sim: %s\n", message.c_str());
    return 2;
}

bool ReadText(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Whether a file can be written at `path`, without creating it.
bool Writable(const fs::path& path) {
    std::error_code error;
    if (fs::exists(path, error)) {
        return !fs::is_directory(path, error) && access(path.c_str(), W_OK) == 0;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return fs::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0;
}

class SimHooks : public ProgramHooks {
  public:
    SimHooks(const SimOptions& simOptions, Trace* simTrace)
        : options(simOptions), trace(simTrace) {}

    void AfterStartup(const SceneMgr& scenes) override {
        if (trace != nullptr) {
            trace->WriteLine(0, scenes);
        }
    }

    bool WantsPass(int pass) override { return pass <= options.frames; }

    void AfterPass(int pass, const SceneMgr& scenes) override {
        for (const SimOptions::Shot& shot : options.shots) {
            if (shot.pass == pass && kit::SaveBackBufferPng(shot.path.c_str()) != 0) {
                std::fprintf(stderr, "doromoka-sim: cannot write %s\n", shot.path.c_str());
                failed = true;
            }
        }
        if (trace != nullptr) {
            trace->WriteLine(pass, scenes);
        }
    }

    bool Failed() const { return failed; }

  private:
    const SimOptions& options;
    Trace* trace;
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        return Fail(error +
                    " (usage: doromoka-sim --frames N [--seed S] [--keys FILE] "
                    "[--trace FILE] [--shot PASS:FILE.png]...)");
    }

    KeyScript keys;
    if (!options.keysPath.empty()) {
        std::string text;
        if (!ReadText(options.keysPath, text)) {
            return Fail("cannot read key script " + options.keysPath);
        }
        if (!keys.Parse(text, error)) {
            return Fail("key script " + options.keysPath + ": " + error);
        }
    }

    // Shots are written after the program has moved into its data folder.
    for (SimOptions::Shot& shot : options.shots) {
        shot.path = fs::absolute(shot.path).string();
        if (!Writable(shot.path)) {
            return Fail("cannot write " + shot.path);
        }
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
    std::FILE* traceOut = nullptr;
    if (options.tracePath == "-") {
        traceOut = stdout;
    } else if (!options.tracePath.empty()) {
        traceFile.reset(std::fopen(options.tracePath.c_str(), "w"));
        if (!traceFile) {
            return Fail("cannot write " + options.tracePath);
        }
        traceOut = traceFile.get();
    }

    FindDataFolder();
    kit::SeedRandom(options.seed);
    std::unique_ptr<kit::Backend> backend = MakeSimBackend(&keys);
    kit::UseBackend(backend.get());

    std::unique_ptr<Trace> trace;
    if (traceOut != nullptr) {
        trace = std::make_unique<Trace>(traceOut);
        kit::SetObserver(trace.get());
    }
    SimHooks hooks(options, trace.get());
    int status = RunProgram(&hooks);

    kit::SetObserver(nullptr);
    kit::UseBackend(nullptr);
    if (traceOut != nullptr && (std::fflush(traceOut) != 0 || std::ferror(traceOut))) {
        std::fprintf(stderr, "doromoka-sim: cannot write %s\n", options.tracePath.c_str());
        status = 2;
    }
    return hooks.Failed() && status == 0 ? 2 : status;
}
