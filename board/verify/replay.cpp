/*
 * Replays a key script inside this process and turns what happened into a Verdict. It parses the
 * script, resets the program's globals to the recorded seed, installs a backend that feeds the
 * script's keys, and runs the game's own loop with hooks. The hooks decide each pass whether to go
 * on: they stop once the round-end watch reports the round ended or the pass limit is reached, and
 * they record that pass, the ending and the money. A StateDigest is filled every pass, and
 * afterwards the backend is detached.
 */
#include "board/verify/replay.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "board/verify/state_digest.h"
#include "game/money_taken.h"
#include "kit/kit.h"
#include "kit/recording_backend.h"
#include "program/program.h"
#include "program/program_state.h"
#include "program/scene_mgr.h"
#include "replay/key_script.h"
#include "replay/round_end.h"

namespace {

// The kit's scripted backend, quiet, with the recording's keys.
class ReplayBackend : public kit::RecordingBackend {
  public:
    explicit ReplayBackend(kit::KeySource* keySource) : keys(keySource) { SetLogging(false); }

    int ReadKeyboard(char* state) override {
        keys->Read(state);
        return 0;
    }

  private:
    kit::KeySource* keys;
};

// Follows the run pass by pass: stops it when the first round has ended
// (an ending scene has begun) or when its passes are used up, and writes
// the state of every pass into the digest (state_digest.h).
class ReplayHooks : public ProgramHooks {
  public:
    // The digest is the kit's observer for exactly the hooks' lifetime, so sound calls and waits
    // during the run reach it, and it is unhooked before `states` is destroyed.
    explicit ReplayHooks(long passLimit) : limit(passLimit) { kit::SetObserver(&states); }
    ~ReplayHooks() override { kit::SetObserver(nullptr); }
    ReplayHooks(const ReplayHooks&) = delete;
    ReplayHooks& operator=(const ReplayHooks&) = delete;

    void AfterStartup(const SceneMgr& scenes) override { states.AddPass(0, scenes); }

    // Pass numbers up to and including `limit` are played; after the pass in which the round ends,
    // no further pass is asked for.
    bool WantsPass(int pass) override { return !ended && pass <= limit; }

    void AfterPass(int pass, const SceneMgr& scenes) override {
        states.AddPass(pass, scenes);
        if (watch.After(scenes.CurrentId()) == RoundEndWatch::Change::kRoundEnded) {
            ended = true;
            endPass = pass;
            // Only an ending that lands on the Result scene counts as good; any other scene that
            // ends the round is bad.
            good = scenes.CurrentId() == SceneId::Result;
            yen = moneyTaken;
        }
    }

    bool ended = false;
    bool good = false;
    long endPass = 0;
    int yen = 0;
    StateDigest states;

  private:
    long limit;
    RoundEndWatch watch;
};

}  // namespace

Verdict ReplayRecording(std::string_view text) {
    Verdict verdict;
    verdict.version = DOROMOKA_VERSION;
    KeyScript keys;
    std::string error;
    if (!keys.Parse(text, error)) {
        verdict.message = "the recording does not parse: " + error;
        return verdict;
    }
    // A script without a seed line plays with seed 1.
    verdict.seed = keys.Seed().value_or(1);
    // Clamped as long long before narrowing, so a script claiming 40,000 passes plays at most
    // 30,000.
    const long limit = static_cast<long>(std::min<long long>(keys.TotalPasses(), kMaxReplayPasses));

    // A fresh start, as a new process would have.
    ResetProgramState(verdict.seed);
    ReplayBackend backend(&keys);
    kit::UseBackend(&backend);
    ReplayHooks hooks(limit);
    // The seed is hashed first, so two runs whose passes match but whose seeds differ still get
    // different digests.
    hooks.states.Add(verdict.seed);
    const int status = RunProgram(&hooks);
    // The backend is a local, so it must be detached before this function returns.
    kit::UseBackend(nullptr);

    if (status != 0) {
        verdict.message = "the game could not start";
    } else if (!hooks.ended) {
        // Tells the two causes apart: for a script of 40,000 passes the cap of 30,000 was hit; for
        // one of 500, the script simply ran out after 500.
        verdict.message = keys.TotalPasses() > kMaxReplayPasses
                              ? "the first round does not end within " +
                                    std::to_string(kMaxReplayPasses) + " passes"
                              : "the recording ends before its first round does (after " +
                                    std::to_string(limit) + " passes)";
    } else {
        verdict.ok = true;
        verdict.yen = hooks.yen;
        verdict.ending = hooks.good ? "good" : "bad";
        verdict.passes = hooks.endPass;
        verdict.digest = hooks.states.Hex();
    }
    return verdict;
}
