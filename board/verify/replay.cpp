#include "board/verify/replay.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/money_taken.h"
#include "kit/kit.h"
#include "kit/recording_backend.h"
#include "program/program.h"
#include "program/program_state.h"
#include "program/scene_mgr.h"
#include "replay/key_runs.h"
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
// (an ending scene has begun) or when its passes are used up, and keeps the
// keys it read as runs of passes for the digest.
class ReplayHooks : public ProgramHooks {
  public:
    explicit ReplayHooks(long passLimit) : limit(passLimit) {}

    void AfterKeys(const char* state) override { Append(runs.Pass(HeldScriptKeys(state))); }

    bool WantsPass(int pass) override { return !ended && pass <= limit; }

    void AfterPass(int pass, const SceneMgr& scenes) override {
        if (watch.After(scenes.CurrentId()) == RoundEndWatch::Change::kRoundEnded) {
            ended = true;
            endPass = pass;
            good = scenes.CurrentId() == SceneId::Result;
            yen = moneyTaken;
        }
    }

    // The keys of every pass played, as "count keys-bits" lines.
    std::string Played() {
        Append(runs.Finish());
        return played;
    }

    bool ended = false;
    bool good = false;
    long endPass = 0;
    int yen = 0;

  private:
    void Append(const KeyRun& run) {
        if (run.passes > 0) {
            played += std::to_string(run.passes) + " " + std::to_string(run.held) + "\n";
        }
    }

    long limit;
    KeyRunCounter runs;
    RoundEndWatch watch;
    std::string played;
};

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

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
    verdict.seed = keys.Seed().value_or(1);
    const long limit = static_cast<long>(std::min<long long>(keys.TotalPasses(), kMaxReplayPasses));

    // A fresh start, as a new process would have.
    ResetProgramState(verdict.seed);
    ReplayBackend backend(&keys);
    kit::UseBackend(&backend);
    ReplayHooks hooks(limit);
    const int status = RunProgram(&hooks);
    kit::UseBackend(nullptr);

    if (status != 0) {
        verdict.message = "the game could not start";
    } else if (!hooks.ended) {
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
        verdict.digest = Sha256Hex("seed " + std::to_string(verdict.seed) + "\n" + hooks.Played());
    }
    return verdict;
}
