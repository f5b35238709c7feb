#pragma once

#include "common/key_hold.h"

// The keys a key script names, in the order a recorded line lists them.
struct ScriptKey {
    const char* name;
    int scanCode;
};
inline constexpr ScriptKey kScriptKeys[] = {
    {"Z", key::Z}, {"UP", key::Up}, {"DOWN", key::Down}, {"LEFT", key::Left}, {"RIGHT", key::Right},
};
