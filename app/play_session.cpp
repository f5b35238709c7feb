#include "app/play_session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "app/data_folder.h"
#include "app/key_recorder.h"
#include "app/output_file.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/sim/key_script.h"
#include "app/sim/script_files.h"
#include "app/sim/trace.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "scene/scene_mgr.h"

namespace {

int Refuse(const std::string& message) {
    std::fprintf(stderr, "doromoka: %s\n", message.c_str());
    return 2;
}

// What the window's program does beside the game: record the keys it reads,
// write the state trace, and send the player to the title when a replay has
// ended and the player takes over. The recording and the trace are created
// once the program has started, so that a start that fails touches no file;
// one that cannot be created then ends the game. A trace that can no longer
// be written (a reader gone, a full disk) is said once and dropped, and the
// game plays on with its recording.
class SessionHooks : public ProgramHooks, public kit::ReplayListener {
  public:
    SessionHooks(KeyRecorder& recorder, bool recording, std::uint32_t seed, OutputFile& traceFile,
                 Trace* trace)
        : recorder_(recorder),
          recording_(recording),
          seed_(seed),
          traceFile_(traceFile),
          trace_(trace) {}

    void AfterStartup(const SceneMgr& scenes) override {
        if (recording_ && !recorder_.Start(seed_, startError_)) {
            return;
        }
        if (!traceFile_.Path().empty()) {
            const int fd = traceFile_.Open("doromoka", {}, startError_);
            if (fd < 0) {
                startError_ = "cannot write " + Name(traceFile_.Path()) + ": " + startError_;
                return;
            }
            traceOut_.reset(fdopen(fd, "w"));
            trace_->SetOutput(traceOut_.get());
        }
        WriteTrace(0, scenes);
    }
    void AfterKeys(const char* keys) override { recorder_.Record(keys); }
    void PlayerTookOver() override { toTitle_ = true; }
    void BeforeUpdate(SceneMgr& scenes) override {
        if (toTitle_) {
            toTitle_ = false;
            scenes.ChangeScene(SceneId::Start);
        }
    }
    bool WantsPass(int /*pass*/) override { return startError_.empty(); }
    void AfterPass(int pass, const SceneMgr& scenes) override { WriteTrace(pass, scenes); }

    // Stops the trace, if any: it watches no more and its file is closed.
    void EndTrace() {
        if (trace_ != nullptr) {
            kit::SetObserver(nullptr);
            trace_ = nullptr;
        }
        traceOut_.reset();
    }

    // Why the recording or the trace could not be created, or empty.
    const std::string& StartError() const { return startError_; }

  private:
    void WriteTrace(int pass, const SceneMgr& scenes) {
        if (trace_ == nullptr || traceOut_ == nullptr) {
            return;
        }
        trace_->WriteLine(pass, scenes);
        if (std::ferror(traceOut_.get()) != 0 || std::fflush(traceOut_.get()) != 0) {
            std::fprintf(stderr, "doromoka: the trace stopped: cannot write %s: %s\n",
                         Name(traceFile_.Path()).c_str(), std::strerror(errno));
            EndTrace();
        }
    }

    KeyRecorder& recorder_;
    bool recording_;
    std::uint32_t seed_;
    OutputFile& traceFile_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceOut_{nullptr, std::fclose};
    Trace* trace_;
    std::string startError_;
    bool toTitle_ = false;
};

// Refuses two options that name the same file; one line in `error`.
bool DistinctFiles(const PlayOptions& options, std::string& error) {
    const std::pair<const char*, const std::string*> named[] = {
        {"--replay", &options.replayPath},
        {"--record", &options.recordPath},
        {"--trace", &options.tracePath},
    };
    for (std::size_t i = 0; i < std::size(named); ++i) {
        for (std::size_t k = i + 1; k < std::size(named); ++k) {
            if (!named[i].second->empty() && !named[k].second->empty() &&
                SameFile(*named[i].second, *named[k].second)) {
                error = std::string(named[i].first) + " and " + named[k].first +
                        " name the same file (" + Name(*named[k].second) + ")";
                return false;
            }
        }
    }
    return true;
}

// The game reads a replay from a regular file only: a FIFO would hold it
// without a word until some writer came.
bool IsReadableScript(const std::string& path, std::string& error) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "cannot read key script " + Name(path) + ": " +
                (S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
        return false;
    }
    return true;
}

}  // namespace

int RunPlaySession(const PlayOptions& options, const std::string& language) {
    // Every file named on the command line is read or checked before the
    // window and before the data folder search, which changes the current
    // directory; the files written are created once the program has started.
    KeyScript script;
    std::string error;
    if (!DistinctFiles(options, error)) {
        return Refuse(error);
    }
    if (!options.replayPath.empty() && (!IsReadableScript(options.replayPath, error) ||
                                        !LoadKeyScript(options.replayPath, script, error))) {
        return Refuse(error);
    }
    std::uint32_t seed = 1;
    if (options.replayPath.empty()) {
        seed = kit::SeedRandomFromClock();
    } else {
        seed = script.Seed().value_or(1);
        kit::SeedRandom(seed);
    }

    KeyRecorder recorder;
    if (!options.recordPath.empty() &&
        !recorder.Prepare(options.recordPath, options.force, error)) {
        return Refuse(error);
    }
    OutputFile traceFile;
    if (!options.tracePath.empty() &&
        !traceFile.Check(options.tracePath, {.replace = options.force, .streams = true}, error)) {
        return Refuse("cannot write " + Name(options.tracePath) + ": " + error);
    }

    // The player's settings, found before the program moves into its data
    // folder.
    const std::string settingsPath = options.noSettings ? "" : SettingsPath();
    const kit::PlayerSettings stored =
        settingsPath.empty() ? kit::PlayerSettings{} : LoadSettings(settingsPath);
    // Options given on the command line win over the file for this run.
    kit::PlayerSettings inUse = stored;
    inUse.fullscreen = inUse.fullscreen || options.fullscreen;
    inUse.pixelPerfect = inUse.pixelPerfect || options.pixelPerfect;
    SettingsKeeper keeper(settingsPath, stored, inUse);

    FindDataFolder();
    kit::SdlOptions kitOptions;
    kitOptions.playerControls = true;
    kitOptions.language = language.c_str();
    kitOptions.settings = inUse;
    kitOptions.settingsListener = settingsPath.empty() ? nullptr : &keeper;
    kitOptions.scale = options.scale;
    kitOptions.fullscreen = inUse.fullscreen;
    kitOptions.pixelPerfect = inUse.pixelPerfect;
    // The trace watches from the start: start-up's sound calls go into its
    // first line.
    std::unique_ptr<Trace> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<Trace>(nullptr);
        kit::SetObserver(trace.get());
    }
    SessionHooks hooks(recorder, !options.recordPath.empty(), seed, traceFile, trace.get());
    if (!options.replayPath.empty()) {
        kitOptions.keys = &script;
        kitOptions.replay = true;
        kitOptions.replayListener = &hooks;
    }
    const std::unique_ptr<kit::Backend> backend = kit::MakeSdlBackend(kitOptions);
    kit::UseBackend(backend.get());
    const int status = RunProgram(&hooks);
    kit::UseBackend(nullptr);
    hooks.EndTrace();
    recorder.Close();
    if (!hooks.StartError().empty()) {
        return Refuse(hooks.StartError());
    }
    return status;
}
