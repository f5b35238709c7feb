// Keys that went down since the game last read the keys. The game reads
// the keyboard's state once a frame; a press let go before that read (a
// quick tap, or a busy machine) would otherwise never reach it. Each such
// key is seen down by the next read once, even if it is already up.
#pragma once

#include <array>

namespace kit {

class KeyTaps {
  public:
    // A key went down (DirectInput scan code; others are ignored).
    void Pressed(int code) {
        if (code >= 0 && code < 256) {
            tapped_[code] = true;
        }
    }
    // Sets keys[code] for every key tapped since the last call, and forgets them.
    void AddTo(char* keys) {
        for (int code = 0; code < 256; ++code) {
            if (tapped_[code]) {
                keys[code] = 1;
                tapped_[code] = false;
            }
        }
    }
    // Forgets every tap (around a pause, whose own rule holds).
    void Forget() { tapped_.fill(false); }

  private:
    std::array<bool, 256> tapped_{};
};

}  // namespace kit
