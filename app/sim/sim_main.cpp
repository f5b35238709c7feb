// doromoka-sim: the real program with no window, no sound device and no real
// time, driven by a key script, writing a state trace and screenshots.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/sim_backend.h"
#include "app/sim/sim_options.h"
#include "kit/file_replacement.h"
#include "kit/kit.h"
#include "kit/output_file.h"
#include "kit/utf8_path.h"
#include "program/data_folder.h"
#include "program/language.h"
#include "program/program.h"
#include "program/trace.h"
#include "replay/key_script.h"
#include "replay/script_files.h"
#include "replay/script_limits.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "doromoka-sim: %s\n", message.c_str());
    return 2;
}

class SimHooks : public ProgramHooks {
  public:
    SimHooks(const SimOptions& simOptions, OutputFile& traceTarget, Trace* simTrace)
        : options(simOptions), traceFile(traceTarget), trace(simTrace) {}

    // The trace is created once the program has started, and its start-up
    // line goes out at once, so that a trace that cannot be written
    // (/dev/full, a file under /proc) ends the run before any pass.
    void AfterStartup(const SceneMgr& scenes) override {
        if (options.tracePath.empty()) {
            return;
        }
        if (options.tracePath == "-") {
            traceOut = stdout;
        } else {
            const int fd = traceFile.Open("doromoka-sim", {}, traceError);
            if (fd < 0) {
                return;
            }
            traceFileOut.reset(fdopen(fd, "w"));
            traceOut = traceFileOut.get();
        }
        trace->SetOutput(traceOut);
        trace->WriteLine(0, scenes);
        if (std::fflush(traceOut) != 0) {
            NoteTraceFailure();
        }
    }

    bool WantsPass(int pass) override { return pass <= options.frames && traceError.empty(); }

    void AfterPass(int pass, const SceneMgr& scenes) override {
        for (const SimOptions::Shot& shot : options.shots) {
            // The kit says why in one line of its own.
            if (shot.pass == pass && kit::SaveBackBufferPng(shot.path.c_str()) != 0) {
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

    // Flushes and closes the trace's file, noting a write that failed.
    void EndTrace() {
        if (traceOut != nullptr && traceError.empty() &&
            (std::fflush(traceOut) != 0 || std::ferror(traceOut))) {
            NoteTraceFailure();
        }
        traceFileOut.reset();
        traceOut = nullptr;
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
    OutputFile& traceFile;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFileOut{nullptr, std::fclose};
    std::FILE* traceOut = nullptr;
    Trace* trace;
    bool failed = false;
    std::string traceError;
};

// Refuses two options that name the same file (the key script read, the
// trace and the shots written); one line in `error`.
bool DistinctFiles(const SimOptions& options, std::string& error) {
    std::vector<std::pair<std::string, std::string>> named;  // option, path
    if (!options.keysPath.empty() && options.keysPath != "-") {
        named.emplace_back("--keys", options.keysPath);
    }
    if (!options.tracePath.empty() && options.tracePath != "-") {
        named.emplace_back("--trace", options.tracePath);
    }
    for (const SimOptions::Shot& shot : options.shots) {
        named.emplace_back("--shot", shot.path);
    }
    for (std::size_t i = 0; i < named.size(); ++i) {
        for (std::size_t k = i + 1; k < named.size(); ++k) {
            if (SameFile(named[i].second, named[k].second)) {
                error = named[i].first + " and " + named[k].first + " name the same file (" +
                        Name(named[k].second) + ")";
                return false;
            }
        }
    }
    return true;
}

// Makes the game speak `asked` (empty: Japanese) and names the language in
// `language`; false with a message when the game has no translation for it.
bool ChooseLanguage(const std::string& asked, std::string& language, std::string& error) {
    std::vector<std::filesystem::path> folders = CatalogueFolders();
#ifdef DOROMOKA_SIM_CATALOGUES
    folders.emplace_back(DOROMOKA_SIM_CATALOGUES);
#endif
    const std::vector<std::string> wanted = LocaleLanguages(asked.empty() ? kGameLanguage : asked);
    language = SelectLanguage(wanted, folders);
    const bool japanese = std::any_of(wanted.begin(), wanted.end(), [](const std::string& name) {
        return name == kGameLanguage || name.starts_with(std::string(kGameLanguage) + "_");
    });
    if (language == kGameLanguage && !wanted.empty() && !japanese) {
        error = "no translation for --lang '" + asked + "'";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (| head) is a failed write, said in one line,
    // rather than a silent death.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        return Fail(error +
                    " (usage: doromoka-sim [--frames N] [--seed S] [--keys FILE] "
                    "[--trace FILE] [--lang LANG] [--shot PASS:FILE.png]... [--data DIR]; "
                    "see --help)");
    }
    if (options.action == SimOptions::Action::kHelp) {
        std::fputs(SimHelp().c_str(), stdout);
        return 0;
    }
    if (options.action == SimOptions::Action::kVersion) {
        std::printf("doromoka-sim %s\n", DOROMOKA_VERSION);
        return 0;
    }

    // Japanese unless --lang says otherwise: the environment's language
    // never changes the runner's pictures.
    std::string language;
    if (!ChooseLanguage(options.language, language, error)) {
        return Fail(error);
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
        shot.path = kit::Utf8Of(fs::absolute(kit::PathFromUtf8(shot.path)));
        std::string reason;
        if (!kit::CanReplaceFile(shot.path.c_str(), &reason)) {
            return Fail("cannot write " + Name(shot.path) + ": " + reason);
        }
    }

    if (!DistinctFiles(options, error)) {
        return Fail(error);
    }
    // The trace is checked now and created once the program has started.
    OutputFile traceFile;
    if (!options.tracePath.empty() && options.tracePath != "-" &&
        !traceFile.Check(options.tracePath, {.replace = true, .streams = true}, error)) {
        return Fail("cannot write " + Name(options.tracePath) + ": " + error);
    }

    if (!FindDataFolder(options.dataPath, error)) {
        return Fail(error);
    }
    kit::SeedRandom(seed);
    std::unique_ptr<kit::Backend> backend = MakeSimBackend(&keys, language);
    kit::UseBackend(backend.get());
    kit::SetTextOutlines(options.hudOutline);

    // The trace watches from the start: start-up's sound calls go into its
    // first line.
    std::unique_ptr<Trace> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<Trace>(nullptr);
        kit::SetObserver(trace.get());
    }
    SimHooks hooks(options, traceFile, trace.get());
    int status = RunProgram(&hooks);
    kit::SetObserver(nullptr);
    hooks.EndTrace();
    kit::UseBackend(nullptr);
    kit::SetTextOutlines(false);
    if (!hooks.TraceError().empty()) {
        std::fprintf(stderr, "doromoka-sim: cannot write %s: %s\n", Name(options.tracePath).c_str(),
                     hooks.TraceError().c_str());
        status = 2;
    }
    return hooks.Failed() && status == 0 ? 2 : status;
}
