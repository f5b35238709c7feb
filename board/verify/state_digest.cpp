/*
 * Builds a SHA-256 over a run's states. Each pass's values are appended as raw fixed-width bytes
 * to a buffer, and AddPass hashes that buffer in a single update when the pass is complete. The
 * observer callbacks for sounds and waits append to the same buffer, so calls made during a pass
 * are hashed together with that pass's state. Hex finalises the context, so it belongs after the
 * last pass.
 */
#include "board/verify/state_digest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/money_taken.h"
#include "game/s_game.h"
#include "program/scene_mgr.h"
#include "story/ending_scene.h"
#include "story/s_opening.h"

StateDigest::StateDigest()
    : context(EVP_MD_CTX_new(), &EVP_MD_CTX_free), randomBase(kit::RandomCallCount()) {
    EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
}

void StateDigest::AddBytes(const void* bytes, std::size_t size) {
    pending.append(static_cast<const char*>(bytes), size);
}

void StateDigest::AddPass(long pass, const SceneMgr& scenes) {
    // Every pass begins with the same header: pass number, scene id, money, and draws so far.
    Add(static_cast<std::int64_t>(pass), static_cast<std::int32_t>(scenes.CurrentId()),
        static_cast<std::int32_t>(moneyTaken), kit::RandomCallCount() - randomBase);
    const BaseScene& scene = scenes.Current();
    // The casts choose which scene's own state goes in; any other scene contributes only the
    // header.
    if (const auto* opening = dynamic_cast<const S_Opening*>(&scene)) {
        Add(opening->ScrollY());
    } else if (const auto* ending = dynamic_cast<const EndingScene*>(&scene)) {
        Add(ending->ScrollY(), static_cast<std::int32_t>(ending->FrameCount()));
    } else if (const auto* game = dynamic_cast<const S_Game*>(&scene)) {
        const S_Game& g = *game;
        Add(static_cast<std::int64_t>(g.frame), g.heroX, g.heroY, g.fistX, g.fistY,
            static_cast<std::int32_t>(g.facing), g.facingAngle, static_cast<std::int32_t>(g.charge),
            static_cast<std::int8_t>(g.punchActive), static_cast<std::int32_t>(g.punchKind),
            static_cast<std::int32_t>(g.punchAge), static_cast<std::int32_t>(g.cameraX),
            static_cast<std::int32_t>(g.cameraY), static_cast<std::int8_t>(g.warnOn),
            static_cast<std::int32_t>(g.warnLevel), static_cast<std::int8_t>(g.roundOver));
        // Each active slot is hashed with its index, so the same passers-by in different slots
        // give different bytes.
        for (std::int32_t slot = 0; slot < S_Game::kPasserbyCount; ++slot) {
            const Passerby& p = g.passersby[slot];
            if (p.active) {
                Add(slot, p.x, p.y, p.vx, p.vy, static_cast<std::int32_t>(p.kind),
                    static_cast<std::int32_t>(p.hp), static_cast<std::int32_t>(p.moveTicks));
            }
        }
        // The -1 marker separates the passer-by list from the coin list, so a run of entries
        // cannot be read as belonging to either one.
        Add(std::int32_t{-1});
        for (std::int32_t slot = 0; slot < S_Game::kCoinCount; ++slot) {
            const Coin& c = g.coins[slot];
            if (c.active) {
                Add(slot, c.x, c.y, c.vx, c.vy, static_cast<std::int32_t>(c.age),
                    static_cast<std::int32_t>(c.anim));
            }
        }
    }
    Add(std::int32_t{-2});  // the end of a pass
    EVP_DigestUpdate(context.get(), pending.data(), pending.size());
    pending.clear();
}

std::string StateDigest::Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &size);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        // Two lowercase hex digits per byte: a 32-byte SHA-256 gives 64 characters.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// A sound is known by the file it was loaded from, as in the trace: the
// handles may differ from one start to the next.
void StateDigest::OnPlaySound(int handle, int type) {
    const char* path = kit::SoundPath(handle);
    // The tags 1, 2 and 3 keep play, stop and wait records apart in the byte stream.
    Add(std::int32_t{1});
    // The terminating zero is hashed too, so consecutive paths cannot run together; an unknown
    // handle hashes as a single zero byte.
    AddBytes(path != nullptr ? path : "", path != nullptr ? std::strlen(path) + 1 : 1);
    Add(static_cast<std::int32_t>(type));
}

void StateDigest::OnStopSound(int handle) {
    const char* path = kit::SoundPath(handle);
    Add(std::int32_t{2});
    AddBytes(path != nullptr ? path : "", path != nullptr ? std::strlen(path) + 1 : 1);
}

void StateDigest::OnWait(int milliseconds) {
    Add(std::int32_t{3}, static_cast<std::int32_t>(milliseconds));
}
