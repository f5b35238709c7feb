// How the game's sounds take voices and how loud each voice plays: the
// same rules on every backend that mixes its own voices (the desktop on
// SDL_mixer's channels, Windows in kit/mix/voice_mixer.h).
#pragma once

#include <algorithm>

namespace kit {

// More voices than this for one sound are not given.
constexpr int kMaxVoices = 16;
// Each voice's level on the 0..128 scale of SDL_mixer's channels: room for
// the music, a punch and a handful of coins together under the limiter's
// ceiling, so that the limiter only rounds off the thickest bursts. Music
// (played in a loop) sits below the effects.
constexpr int kFullVoiceLevel = 128;
constexpr int kEffectVoiceLevel = 48;
constexpr int kMusicVoiceLevel = 56;

// The voices a sound loaded with `asked` gets.
constexpr int VoicesFor(int asked) {
    return std::clamp(asked, 1, kMaxVoices);
}
// The level of a voice that plays once, or in a loop.
constexpr int VoiceLevel(bool loop) {
    return loop ? kMusicVoiceLevel : kEffectVoiceLevel;
}

}  // namespace kit
