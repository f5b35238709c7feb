// Who the player's interface tells what it did.
#pragma once

namespace kit {

// Told once per look at the events while the player has paused the game
// (tick 0, 1, ...), for tests that act during a pause.
class PauseWatcher {
  public:
    virtual ~PauseWatcher() = default;
    virtual void WhilePaused(int tick) = 0;
};

// Told when the player takes the game over at the end of a replay.
class ReplayListener {
  public:
    virtual ~ReplayListener() = default;
    virtual void PlayerTookOver() = 0;
};

}  // namespace kit
