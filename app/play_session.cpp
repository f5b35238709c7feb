#include "app/play_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/kept_runs.h"
#include "app/kept_runs_store.h"
#include "app/key_recorder.h"
#include "app/program.h"
#include "app/run_keeper.h"
#include "app/scores_command.h"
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
// keep the runs played to their end, write the state trace, and send the
// player to the title when a replay has ended and the player takes over. A
// trace that cannot be written ends the game, and so does a kept run chosen
// to watch.
class SessionHooks : public ProgramHooks, public kit::ReplayListener {
  public:
    SessionHooks(KeyRecorder& recorder, RunKeeper& keeper, Trace* trace, std::FILE* traceFile)
        : recorder_(recorder), keeper_(keeper), trace_(trace), traceFile_(traceFile) {}

    void AfterStartup(const SceneMgr& scenes) override { WriteTrace(0, scenes); }
    void AfterKeys(const char* keys) override {
        recorder_.Record(keys);
        keeper_.AfterKeys(keys);
    }
    void PlayerTookOver() override {
        toTitle_ = true;
        keeper_.PlayerTookOver();
    }
    void BeforeUpdate(SceneMgr& scenes) override {
        if (toTitle_) {
            toTitle_ = false;
            scenes.ChangeScene(SceneId::Start);
        }
    }
    bool WantsPass(int /*pass*/) override {
        return traceError_.empty() && keeper_.Board().chosen == 0;
    }
    void AfterPass(int pass, const SceneMgr& scenes) override {
        WriteTrace(pass, scenes);
        keeper_.AfterPass(scenes);
    }

    // Why the trace could not be written, or empty.
    const std::string& TraceError() const { return traceError_; }

  private:
    void WriteTrace(int pass, const SceneMgr& scenes) {
        if (trace_ == nullptr || !traceError_.empty()) {
            return;
        }
        trace_->WriteLine(pass, scenes);
        if (std::ferror(traceFile_) != 0 || std::fflush(traceFile_) != 0) {
            traceError_ = std::strerror(errno);
        }
    }

    KeyRecorder& recorder_;
    RunKeeper& keeper_;
    Trace* trace_;
    std::FILE* traceFile_;
    std::string traceError_;
    bool toTitle_ = false;
};

// One window: the game played or replayed until the window closes, or until
// the player picks a kept run to watch at the title (its recording's path
// in `chosen`).
int RunWindow(const PlayOptions& options, const std::string& language, std::string& chosen) {
    // Every file named on the command line is opened before the window and
    // before the data folder search, which changes the current directory.
    KeyScript script;
    std::string error;
    std::string replayPath = options.replayPath;
    if (const std::optional<int> rank = KeptRunRank(replayPath)) {
        if (!FindKeptRecording(*rank, options.noSettings, replayPath, error)) {
            return Refuse("cannot replay " + replayPath + ": " + error);
        }
    }
    if (!replayPath.empty() && !LoadKeyScript(replayPath, script, error)) {
        return Refuse(error);
    }
    std::uint32_t seed = 1;
    if (replayPath.empty()) {
        seed = kit::SeedRandomFromClock();
    } else {
        seed = script.Seed().value_or(1);
        kit::SeedRandom(seed);
    }

    KeyRecorder recorder;
    if (!options.recordPath.empty() &&
        !recorder.Open(options.recordPath, options.force, seed, error)) {
        return Refuse(error);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
    std::unique_ptr<Trace> trace;
    if (!options.tracePath.empty()) {
        traceFile.reset(OpenTrace(options.tracePath, error));
        if (!traceFile) {
            return Refuse("cannot write " + Name(options.tracePath) + ": " + error);
        }
        trace = std::make_unique<Trace>(traceFile.get());
        kit::SetObserver(trace.get());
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
    // The kept runs, found (like the settings) before the move.
    RunKeeper runs(options.noSettings ? "" : KeptRunsFolder(), seed, !replayPath.empty());

    FindDataFolder();
    kit::SdlOptions kitOptions;
    kitOptions.playerControls = true;
    kitOptions.language = language.c_str();
    kitOptions.settings = inUse;
    kitOptions.settingsListener = settingsPath.empty() ? nullptr : &keeper;
    kitOptions.scale = options.scale;
    kitOptions.fullscreen = inUse.fullscreen;
    kitOptions.pixelPerfect = inUse.pixelPerfect;
    kitOptions.scoreBoard = &runs.Board();
    SessionHooks hooks(recorder, runs, trace.get(), traceFile.get());
    if (!replayPath.empty()) {
        kitOptions.keys = &script;
        kitOptions.replay = true;
        kitOptions.replayListener = &hooks;
    }
    const std::unique_ptr<kit::Backend> backend = kit::MakeSdlBackend(kitOptions);
    kit::UseBackend(backend.get());
    const int status = RunProgram(&hooks);
    kit::UseBackend(nullptr);
    kit::SetObserver(nullptr);
    recorder.Close();
    if (!hooks.TraceError().empty()) {
        return Refuse("cannot write " + Name(options.tracePath) + ": " + hooks.TraceError());
    }
    chosen = runs.RecordingOf(runs.Board().chosen);
    return status;
}

// Watches the kept run at `path` as `doromoka --replay PATH` does, with the
// window's language and display options: the program starts afresh (a
// fresh display connection, nothing left of the first window). Returns
// only when it cannot.
int WatchInNewProgram(const PlayOptions& options, const std::string& language,
                      const std::string& path) {
    std::vector<std::string> words = {"doromoka", "--lang", language, "--replay", path};
    if (options.scale > 0) {
        words.insert(words.end(), {"--scale", std::to_string(options.scale)});
    }
    if (options.fullscreen) {
        words.emplace_back("--fullscreen");
    }
    if (options.pixelPerfect) {
        words.emplace_back("--pixel-perfect");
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
    const int status = RunWindow(options, language, chosen);
    if (status != 0 || chosen.empty()) {
        return status;
    }
    return WatchInNewProgram(options, language, chosen);
}
