/*
 * Maps Enter, keypad Enter and Space onto Z outside the round. GoOnPrompt tracks Z's role and when
 * quiet began; Opacity ramps from 0 to 255 once the quiet wait has passed.
 */
#include "kit/go_on.h"

#include "kit/scan_codes.h"

namespace kit {

void AddGoOnKeys(char* keys, ZRole role) {
    const bool goOnKey =
        keys[dik::kReturn] != 0 || keys[dik::kSpace] != 0 || keys[dik::kKeypadEnter] != 0;
    if (role != ZRole::kPlay && goOnKey) {
        keys[dik::kZ] = 1;
    }
}

void GoOnPrompt::RoleNow(ZRole role, std::int64_t now) {
    if (role == ZRole::kGoOnUnprompted && role_ != ZRole::kGoOnUnprompted) {
        quietSince_ = now;  // the wait starts when the screen falls silent
    }
    role_ = role;
}

void GoOnPrompt::Pressed(std::int64_t now, bool pad) {
    quietSince_ = now;
    padLast_ = pad;
}

int GoOnPrompt::Opacity(std::int64_t now) const {
    if (role_ != ZRole::kGoOnUnprompted) {
        return 0;
    }
    const std::int64_t shown = now - quietSince_ - kQuietNs;
    if (shown <= 0) {
        return 0;
    }
    // For example, 250 ms into the fade gives 250000000 * 255 / 500000000 = 127.
    return shown >= kFadeNs ? 255 : static_cast<int>(shown * 255 / kFadeNs);
}

}  // namespace kit
