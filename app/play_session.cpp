#include "app/play_session.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "app/key_recorder.h"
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
// ended and the player takes over. A trace that cannot be written ends the
// game.
class SessionHooks : public ProgramHooks, public kit::ReplayListener {
  public:
    SessionHooks(KeyRecorder& recorder, Trace* trace, std::FILE* traceFile)
        : recorder_(recorder), trace_(trace), traceFile_(traceFile) {}

    void AfterStartup(const SceneMgr& scenes) override { WriteTrace(0, scenes); }
    void AfterKeys(const char* keys) override { recorder_.Record(keys); }
    void PlayerTookOver() override { toTitle_ = true; }
    void BeforeUpdate(SceneMgr& scenes) override {
        if (toTitle_) {
            toTitle_ = false;
            scenes.ChangeScene(SceneId::Start);
        }
    }
    bool WantsPass(int /*pass*/) override { return traceError_.empty(); }
    void AfterPass(int pass, const SceneMgr& scenes) override { WriteTrace(pass, scenes); }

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
    Trace* trace_;
    std::FILE* traceFile_;
    std::string traceError_;
    bool toTitle_ = false;
};

}  // namespace

int RunPlaySession(const PlayOptions& options, const std::string& language) {
    // Every file named on the command line is opened before the window and
    // before the data folder search, which changes the current directory.
    KeyScript script;
    std::string error;
    if (!options.replayPath.empty() && !LoadKeyScript(options.replayPath, script, error)) {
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

    if (!FindDataFolder(options.dataPath, error)) {
        return Refuse(error);
    }
    kit::SdlOptions kitOptions;
    kitOptions.playerControls = true;
    kitOptions.language = language.c_str();
    kitOptions.settings = inUse;
    kitOptions.settingsListener = settingsPath.empty() ? nullptr : &keeper;
    kitOptions.scale = options.scale;
    kitOptions.fullscreen = inUse.fullscreen;
    kitOptions.pixelPerfect = inUse.pixelPerfect;
    SessionHooks hooks(recorder, trace.get(), traceFile.get());
    if (!options.replayPath.empty()) {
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
    return status;
}
