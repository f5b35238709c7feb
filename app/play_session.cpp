#include "app/play_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/board_sender.h"
#include "app/board_settings.h"
#include "app/kept_runs.h"
#include "app/kept_runs_store.h"
#include "app/run_keeper.h"
#include "app/scores_command.h"
#include "app/settings.h"
#include "kit/kit.h"
#include "kit/output_file.h"
#include "kit/utf8_path.h"
#include "program/data_folder.h"
#include "program/program.h"
#include "program/scene_mgr.h"
#include "program/trace.h"
#include "replay/key_recorder.h"
#include "replay/key_script.h"
#include "replay/script_files.h"

namespace {

int Refuse(const std::string& message) {
    std::fprintf(stderr, "doromoka: %s\n", message.c_str());
    return 2;
}

// What the window's program does beside the game: record the keys it reads,
// keep the runs played to their end, write the state trace, and send the
// player to the title when a replay has ended and the player takes over. The
// recording and the trace are created once the program has started, so that
// a start that fails touches no file; one that cannot be created then ends
// the game. A trace that can no longer be written (a reader gone, a full
// disk) is said once and dropped, and the game plays on with its recording.
// A kept run chosen to watch ends the game. With a score board chosen, the
// session's first round, once ended, goes to the board's sender.
class SessionHooks : public ProgramHooks, public kit::ReplayListener {
  public:
    SessionHooks(KeyRecorder& recorder, bool recording, std::uint32_t seed, OutputFile& traceFile,
                 Trace* trace, RunKeeper& keeper, BoardSender* board)
        : recorder_(recorder),
          recording_(recording),
          seed_(seed),
          traceFile_(traceFile),
          trace_(trace),
          keeper_(keeper),
          board_(board) {}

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
    void AfterKeys(const PassKeys& keys) override {
        recorder_.Record(keys.scriptKeys);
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
        return startError_.empty() && keeper_.Board().chosen == 0;
    }
    void AfterPass(int pass, const SceneMgr& scenes) override {
        WriteTrace(pass, scenes);
        keeper_.AfterPass(scenes);
        if (keeper_.RoundsFinished() != roundsSeen_) {
            roundsSeen_ = keeper_.RoundsFinished();
            SendToBoard(*keeper_.LastRound());
        }
        // The board's answer, outside the round (where nothing may allocate).
        if (board_ != nullptr && scenes.CurrentId() != SceneId::Game) {
            if (std::optional<std::string> answer = board_->TakeAnswer()) {
                keeper_.ShowBoardAnswer(std::move(*answer));
            }
        }
    }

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
    // A board scores a recording's first round: a later round's recording
    // would earn the first one's yen, so it is not sent (said once).
    void SendToBoard(const FinishedRound& round) {
        if (board_ == nullptr) {
            return;
        }
        if (round.first && !round.script.empty()) {
            board_->Send(round.script);
        } else {
            keeper_.ShowBoardAnswer(LaterRoundWords());
            if (!laterRoundSaid_) {
                laterRoundSaid_ = true;
                std::fprintf(stderr, "doromoka: board: %s; this one stays in the local table\n",
                             LaterRoundWords());
            }
        }
    }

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
    RunKeeper& keeper_;
    BoardSender* board_;
    int roundsSeen_ = 0;
    bool laterRoundSaid_ = false;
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

// A whole number, as a player asking for a rank beyond the kept runs writes
// it ("11", "0").
bool LooksLikeARank(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The game reads a replay from a regular file only: a FIFO would hold it
// without a word until some writer came.
bool IsReadableScript(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::file_type type = fs::status(kit::PathFromUtf8(path), code).type();
    if (!code && type != fs::file_type::not_found && type != fs::file_type::regular) {
        error = "cannot read key script " + Name(path) + ": " +
                (type == fs::file_type::directory ? "it is a folder" : "it is not a regular file");
        return false;
    }
    return true;
}

// Whether anything is at `path`.
bool Exists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(kit::PathFromUtf8(path), code);
}

}  // namespace

int RunSessionWindow(const PlayOptions& options, SessionPlatform& platform, std::string& chosen) {
    // Every file named on the command line is read or checked before the
    // window and before the data folder search, which changes the current
    // directory; the files written are created once the program has started.
    KeyScript script;
    std::string error;
    PlayOptions named = options;  // with a kept run's rank made its recording's path
    if (const std::optional<int> rank = KeptRunRank(options.replayPath)) {
        if (!FindKeptRecording(*rank, options.noSettings, named.replayPath, error)) {
            return Refuse("cannot replay " + options.replayPath + ": " + error);
        }
    } else if (LooksLikeARank(options.replayPath)) {
        if (!Exists(options.replayPath)) {
            return Refuse("cannot replay " + Name(options.replayPath) + ": the kept runs are " +
                          "ranked 1 to " + std::to_string(kKeptRunCount) +
                          " (a file of that name: ./" + Name(options.replayPath) + ")");
        }
    }
    const std::string& replayPath = named.replayPath;
    if (!DistinctFiles(named, error)) {
        return Refuse(error);
    }
    if (!replayPath.empty() &&
        (!IsReadableScript(replayPath, error) || !LoadKeyScript(replayPath, script, error))) {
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
    // The score board the player's first round goes to, if any: its sender
    // outlives the window and gives a send in flight a short while at the
    // end.
    BoardChoice board;
    if (!ChooseBoard(options, settingsPath, board, error)) {
        return Refuse(error);
    }
    std::optional<BoardSender> sender;
    if (!board.runs.empty()) {
        sender.emplace(board.runs, board.shown, board.name);
    }
    // The kept runs, found (like the settings) before the move.
    RunKeeper runs(options.noSettings ? "" : KeptRunsFolder(), seed, !replayPath.empty());
    if (sender) {
        runs.Board().words += BoardAnswerWords();  // for the window to prepare
    }

    if (!FindDataFolder(options.dataPath, error)) {
        return Refuse(error);
    }
    // The trace watches from the start: start-up's sound calls go into its
    // first line.
    std::unique_ptr<Trace> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<Trace>(nullptr);
        kit::SetObserver(trace.get());
    }
    SessionHooks hooks(recorder, !options.recordPath.empty(), seed, traceFile, trace.get(), runs,
                       sender ? &*sender : nullptr);
    SessionWindow window;
    window.settings = inUse;
    window.settingsListener = settingsPath.empty() ? nullptr : &keeper;
    window.scale = options.scale;
    window.runs = &runs;
    if (!replayPath.empty()) {
        window.replay = &script;
        window.replayListener = &hooks;
    }
    std::unique_ptr<kit::Backend> backend = platform.OpenWindow(window);
    kit::UseBackend(backend.get());
    const int status = RunProgram(&hooks);
    kit::UseBackend(nullptr);
    backend.reset();
    platform.WindowClosed();
    hooks.EndTrace();
    recorder.Close();
    if (!hooks.StartError().empty()) {
        return Refuse(hooks.StartError());
    }
    chosen = runs.RecordingOf(runs.Board().chosen);
    return status;
}

std::vector<std::string> WatchArguments(const PlayOptions& options, const std::string& language,
                                        const std::string& path) {
    std::vector<std::string> words = {"--lang", language, "--replay", path};
    if (options.scale > 0) {
        words.insert(words.end(), {"--scale", std::to_string(options.scale)});
    }
    if (options.fullscreen) {
        words.emplace_back("--fullscreen");
    }
    if (options.pixelPerfect) {
        words.emplace_back("--pixel-perfect");
    }
    return words;
}
