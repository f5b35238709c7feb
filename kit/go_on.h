// Going on outside the round, for a player who does not know the game's
// keys: Enter and Space stand for Z (never in the round, where Z punches),
// and where nothing on the screen says how to go on, a prompt fades in once
// the player has pressed nothing for a while and goes at the next key.
#pragma once

#include <cstdint>

#include "kit/kit.h"

namespace kit {

// Sets the key in Z's place in keys[256] (by DirectInput scan code) while
// Enter, the keypad's Enter or Space is down, unless Z is the round's punch.
void AddGoOnKeys(char* keys, ZRole role);

class GoOnPrompt {
  public:
    // How long the player presses nothing, where nothing says how to go
    // on, before the prompt starts to show; and how long it takes to fade in.
    static constexpr std::int64_t kQuietNs = 4500000000;
    static constexpr std::int64_t kFadeNs = 500000000;

    // What Z does as of `now` (nanoseconds on any steady clock).
    void RoleNow(ZRole role, std::int64_t now);
    // The player pressed a key (`pad`: a pad's button) at `now`.
    void Pressed(std::int64_t now, bool pad);
    // How much of the prompt shows at `now`: 0 (none) to 255 (all).
    int Opacity(std::int64_t now) const;
    // The last press was a pad's: the prompt names the pad's button.
    bool PadLast() const { return padLast_; }

  private:
    ZRole role_ = ZRole::kGoOn;
    std::int64_t quietSince_ = 0;  // the later of the last press and the role's start
    bool padLast_ = false;
};

}  // namespace kit
