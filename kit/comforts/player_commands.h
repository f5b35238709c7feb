// The player's own commands, apart from the game's keys: pause, quit and
// the volume, from the keyboard, a pad or the window, whatever library
// reads them.
#pragma once

namespace kit {

enum class PlayerCommand {
    kNone,
    kTogglePause,       // Esc or a pad's Start
    kPause,             // the window lost the focus
    kQuit,              // Q or a pad's Back, in the pause screen
    kVolumeDown,        // minus; a pad's left shoulder in the pause screen
    kVolumeUp,          // plus; a pad's right shoulder in the pause screen
    kToggleMute,        // M
    kToggleHudOutline,  // O: the round's clock, money and banners outlined or not
};

// What the window saw, as far as the player's commands go: a key by what
// it reads in the player's layout (Q is the key that reads Q), pressed
// once (a held key repeating is none of these), a pad's button pressed, or
// the window losing the focus.
enum class PlayerInput {
    kOther,
    kEscape,
    kQ,
    kM,
    kO,
    kMinus,  // the minus key or the keypad's
    kPlus,   // the plus key, the key of = and + on US keyboards, or the keypad's
    kPadStart,
    kPadBack,
    kPadLeftShoulder,
    kPadRightShoulder,
    kFocusLost,
};

// The command an input gives, while paused or not.
PlayerCommand CommandOf(PlayerInput input, bool paused);

}  // namespace kit
