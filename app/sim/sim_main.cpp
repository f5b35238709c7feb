// doromoka-sim: the real program with no window, no sound device and no real
// time, driven by a key script, writing a state trace and screenshots.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "app/program.h"
#include "app/sim/key_script.h"
#include "app/sim/script_files.h"
#include "app/sim/sim_backend.h"
#include "app/sim/sim_limits.h"
#include "app/sim/sim_options.h"
#include "app/sim/trace.h"
#include "kit/file_replacement.h"
#include "kit/kit.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "doromoka-sim: %s\n", message.c_str());
    return 2;
}

class SimHooks : public ProgramHooks {
  public:
    SimHooks(const SimOptions& simOptions, std::FILE* traceOutput, Trace* simTrace)
        : options(simOptions), traceOut(traceOutput), trace(simTrace) {}

    // The start-up line goes out at once, so that a trace that cannot be
    // written (/dev/full, a file under /proc) ends the run before any pass.
    void AfterStartup(const SceneMgr& scenes) override {
        if (trace != nullptr) {
            trace->WriteLine(0, scenes);
            if (std::fflush(traceOut) != 0) {
                NoteTraceFailure();
            }
        }
    }

    bool WantsPass(int pass) override { return pass <= options.frames && traceError.empty(); }

    void AfterPass(int pass, const SceneMgr& scenes) override {
        for (const SimOptions::Shot& shot : options.shots) {
            if (shot.pass == pass && kit::SaveBackBufferPng(shot.path.c_str()) != 0) {
                std::fprintf(stderr, "doromoka-sim: cannot write %s\n", Name(shot.path).c_str());
                failed = true;
            }
        }
        if (trace != nullptr) {
            trace->WriteLine(pass, scenes);
            if (std::ferror(traceOut) != 0) {
                NoteTraceFailure();
            }
        }
    }

    bool Failed() const { return failed; }
    // Why the trace could not be written, or empty.
    const std::string& TraceError() const { return traceError; }

  private:
    void NoteTraceFailure() {
        if (traceError.empty()) {
            traceError = std::strerror(errno);
        }
    }

    const SimOptions& options;
    std::FILE* traceOut;
    Trace* trace;
    bool failed = false;
    std::string traceError;
};

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        return Fail(error +
                    " (usage: doromoka-sim [--frames N] [--seed S] [--keys FILE] "
                    "[--trace FILE] [--shot PASS:FILE.png]... [--data DIR]; see --help)");
    }
    if (options.action == SimOptions::Action::kHelp) {
        std::fputs(SimHelp().c_str(), stdout);
        return 0;
    }
    if (options.action == SimOptions::Action::kVersion) {
        std::printf("doromoka-sim %s\n", DOROMOKA_VERSION);
        return 0;
    }

    KeyScript keys;
    if (!options.keysPath.empty() && !LoadKeyScript(options.keysPath, keys, error)) {
        return Fail(error);
    }
    if (options.frames < 0) {
        if (keys.TotalPasses() > kMaxPasses) {
            return Fail("key script " + Name(options.keysPath) +
                        ": its pass counts add up to more than " + std::to_string(kMaxPasses) +
                        " (give --frames)");
        }
        options.frames = static_cast<long>(keys.TotalPasses());
        if (!CheckShotPasses(options, error)) {
            return Fail(error);
        }
    }
    const std::uint32_t seed =
        options.seedGiven ? options.seed : keys.Seed().value_or(options.seed);

    // Shots are written after the program has moved into its data folder.
    // Each is tried now with an empty file beside it, removed again.
    for (SimOptions::Shot& shot : options.shots) {
        shot.path = fs::absolute(shot.path).string();
        std::string reason;
        if (!kit::CanReplaceFile(shot.path.c_str(), &reason)) {
            return Fail("cannot write " + Name(shot.path) + ": " + reason);
        }
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
    std::FILE* traceOut = nullptr;
    if (options.tracePath == "-") {
        traceOut = stdout;
    } else if (!options.tracePath.empty()) {
        std::string reason;
        traceFile.reset(OpenTrace(options.tracePath, reason));
        if (!traceFile) {
            return Fail("cannot write " + Name(options.tracePath) + ": " + reason);
        }
        traceOut = traceFile.get();
    }

    if (!FindDataFolder(options.dataPath, error)) {
        return Fail(error);
    }
    kit::SeedRandom(seed);
    std::unique_ptr<kit::Backend> backend = MakeSimBackend(&keys);
    kit::UseBackend(backend.get());

    std::unique_ptr<Trace> trace;
    if (traceOut != nullptr) {
        trace = std::make_unique<Trace>(traceOut);
        kit::SetObserver(trace.get());
    }
    SimHooks hooks(options, traceOut, trace.get());
    int status = RunProgram(&hooks);

    kit::SetObserver(nullptr);
    kit::UseBackend(nullptr);
    std::string traceError = hooks.TraceError();
    if (traceOut != nullptr && traceError.empty() &&
        (std::fflush(traceOut) != 0 || std::ferror(traceOut))) {
        traceError = std::strerror(errno);
    }
    if (!traceError.empty()) {
        std::fprintf(stderr, "doromoka-sim: cannot write %s: %s\n", Name(options.tracePath).c_str(),
                     traceError.c_str());
        status = 2;
    }
    return hooks.Failed() && status == 0 ? 2 : status;
}
