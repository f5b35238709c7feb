#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kit/kit.h"

class SceneMgr;

// Made when the run starts. SHA-256 of a run's states pass by pass: what the runner's state trace
// shows of each pass (the scene, the money, the random draws, the sound
// calls and waits, and the scene's own state), fed as raw values rather
// than text, so that a whole session costs a few milliseconds. Two
// recordings whose rounds go through the same states have one digest,
// whatever keys they hold that change nothing.
class StateDigest : public kit::Observer {
  public:
    StateDigest();

    // Adds the state after pass `pass` (0: start-up), with the calls since the last.
    void AddPass(long pass, const SceneMgr& scenes);
    // Adds values as their bytes (numbers of fixed width only).
    template <typename... Values>
    void Add(Values... values) {
        (AddBytes(&values, sizeof values), ...);
    }
    // The digest of all added so far, in hex; ends the digest.
    std::string Hex();

    void OnPlaySound(int handle, int type) override;
    void OnStopSound(int handle) override;
    void OnWait(int milliseconds) override;

  private:
    void AddBytes(const void* bytes, std::size_t size);

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context;
    std::string pending;  // the values of this pass, added in one update
    // The random draws made before this run (by the runs before it in one
    // process): a run's own draws are counted from its start.
    std::uint64_t randomBase;
};
