/*
 * Maps each input to a command, with the pause state deciding some: Q, Back and a pad's shoulders
 * act only while paused, while minus and plus change the volume at any time.
 */
#include "kit/comforts/player_commands.h"

namespace kit {

PlayerCommand CommandOf(PlayerInput input, bool paused) {
    switch (input) {
        case PlayerInput::kEscape:
        case PlayerInput::kPadStart:
            return PlayerCommand::kTogglePause;
        case PlayerInput::kQ:
        case PlayerInput::kPadBack:
            // Outside the pause, Q and Back give no command; only the pause screen quits.
            return paused ? PlayerCommand::kQuit : PlayerCommand::kNone;
        case PlayerInput::kM:
            return PlayerCommand::kToggleMute;
        case PlayerInput::kO:
            return PlayerCommand::kToggleHudOutline;
        case PlayerInput::kMinus:
            return PlayerCommand::kVolumeDown;
        case PlayerInput::kPlus:
            return PlayerCommand::kVolumeUp;
        case PlayerInput::kPadLeftShoulder:
            return paused ? PlayerCommand::kVolumeDown : PlayerCommand::kNone;
        case PlayerInput::kPadRightShoulder:
            return paused ? PlayerCommand::kVolumeUp : PlayerCommand::kNone;
        // Losing the focus only pauses, whereas Esc toggles.
        case PlayerInput::kFocusLost:
            return PlayerCommand::kPause;
        case PlayerInput::kOther:
            break;
    }
    // kOther, and any value not listed, gives no command.
    return PlayerCommand::kNone;
}

}  // namespace kit
