// The texts the window shows over the game's picture (the pause screen, the
// volume indicator, the prompt to go on, the table of kept runs, a replay's
// notices), from the message catalogue like every other text of the game,
// for the kit (kit/overlay_texts.h), which holds no words of its own.
#pragma once

#include <span>

#include "kit/overlay_texts.h"

// One overlay text: where it goes, and its message in the game's Japanese.
struct OverlayMessage {
    const char* kit::OverlayTexts::*field;
    const char* message;
};

// Every overlay text, each once.
std::span<const OverlayMessage> OverlayMessages();

// The overlay texts in the player's language (Tr), with its face.
kit::OverlayTexts OverlayTextsFromCatalogue();
