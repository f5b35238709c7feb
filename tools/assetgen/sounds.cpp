/*
 * Synthesises every sound effect and music loop and encodes each to MP3. Effects go through
 * WriteMp3 at 64 kbps with no right channel, and music goes through WriteLoopMp3 at 96 kbps.
 * WriteSounds returns true only if every file was written.
 */
#include "sounds.h"

#include <string>

#include "mp3_file.h"
#include "music.h"
#include "sound_effects.h"

namespace assetgen {

namespace {

constexpr int kEffectKbps = 64, kMusicKbps = 96;

bool Music(const std::filesystem::path& path, const LoopBuffer& loop) {
    return WriteLoopMp3(path.string(), loop.left, loop.right, kMusicKbps);
}

}  // namespace

bool WriteSounds(const std::filesystem::path& sound, const std::filesystem::path& bgm) {
    // Each call comes before `&& ok`, so one failed file does not short-circuit the writes after
    // it.
    bool ok = true;
    // Coin variants 0 to 3 become money1 to money4.
    for (int k = 0; k < 4; ++k)
        ok = WriteMp3((sound / ("money" + std::to_string(k + 1) + ".mp3")).string(), CoinSound(k),
                      nullptr, kEffectKbps) &&
             ok;
    ok = WriteMp3((sound / "attack.mp3").string(), PunchSound(), nullptr, kEffectKbps) && ok;
    ok = WriteMp3((sound / "attack2.mp3").string(), BumpSound(), nullptr, kEffectKbps) && ok;
    ok = Music(bgm / "RezededeTitle.mp3", TitleMusic()) && ok;
    ok = Music(bgm / "RezededeTheme.mp3", RoundMusic()) && ok;
    ok = Music(bgm / "RezededeEnding.mp3", GoodEndMusic()) && ok;
    ok = Music(bgm / "RezededeBAD.mp3", BadEndMusic()) && ok;
    return ok;
}

}  // namespace assetgen
