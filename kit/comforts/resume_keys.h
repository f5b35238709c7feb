// Keeps a pause from making key presses the game never saw happen: a key
// pressed during the pause, or to end it, stays up for the game until it
// is let go; a key held through the pause just stays held.
#pragma once

#include <array>

namespace kit {

class ResumeKeyFilter {
  public:
    // The game goes on now, after a pause.
    void Resumed() { resumed_ = true; }
    // Filters the 256 key bytes read for the game, in place.
    void Apply(char* keys);

  private:
    std::array<bool, 256> seen_{};        // down in what the game saw last
    std::array<bool, 256> suppressed_{};  // pressed while paused, not yet let go
    bool resumed_ = false;
};

}  // namespace kit
