// What the pads the window reads hold and print, whichever library reads
// them: the arrow keys a stick holds, and the names on the buttons the game
// uses, by the kind of pad.
#pragma once

namespace kit {

// The stick is at rest until it leaves this radius (of 32767).
constexpr int kStickDeadZone = 8000;

struct StickKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;

    bool operator==(const StickKeys&) const = default;
};

// The arrow keys a stick at (x, y) holds (y grows downward): none inside
// the dead zone, else one of eight directions, each 45 degrees wide.
StickKeys StickDirection(int x, int y);

// The kinds of pad whose buttons print different names; any other pad is
// named as an Xbox pad.
enum class PadKind { kXbox, kPlayStation3, kPlayStation4, kPlayStation5, kNintendo };

// What a kind of pad prints on the buttons the game uses.
struct PadButtonNames {
    const char* south;
    const char* west;
    const char* start;
    const char* back;
    const char* leftShoulder;
    const char* rightShoulder;
};
PadButtonNames ButtonNamesOf(PadKind kind);

}  // namespace kit
