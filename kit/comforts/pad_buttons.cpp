#include "kit/comforts/pad_buttons.h"

#include <cmath>

namespace kit {
namespace {

// A direction counts while the stick points within 67.5 degrees of it:
// its share of the stick's length is above cos(67.5°) = sin(22.5°).
constexpr double kSin22_5 = 0.38268343236508977;

}  // namespace

StickKeys StickDirection(int x, int y) {
    const double length = std::hypot(static_cast<double>(x), static_cast<double>(y));
    if (length < kStickDeadZone) {
        return {};
    }
    const double threshold = length * kSin22_5;
    StickKeys keys;
    keys.up = -y > threshold;
    keys.down = y > threshold;
    keys.left = -x > threshold;
    keys.right = x > threshold;
    return keys;
}

PadButtonNames ButtonNamesOf(PadKind kind) {
    // Face buttons by place: on Nintendo's pads the south button reads B
    // and the west one Y.
    switch (kind) {
        case PadKind::kPlayStation3:
            return {"×", "□", "START", "SELECT", "L1", "R1"};
        case PadKind::kPlayStation4:
            return {"×", "□", "OPTIONS", "SHARE", "L1", "R1"};
        case PadKind::kPlayStation5:
            return {"×", "□", "OPTIONS", "CREATE", "L1", "R1"};
        case PadKind::kNintendo:
            return {"B", "Y", "+", "-", "L", "R"};
        case PadKind::kXbox:
            break;
    }
    return {"A", "X", "START", "BACK", "LB", "RB"};
}

}  // namespace kit
