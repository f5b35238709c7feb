#pragma once

class MessageCatalogue;

// Marks a text for the message catalogue where it is written down (a table
// of lines); Tr translates it where it is drawn.
#define N_(text) text

// The player's language version of `text`: its translation in the current
// catalogue, else `text` itself, the game's own Japanese. Allocates nothing.
const char* Tr(const char* text) __attribute__((format_arg(1)));

// Makes Tr read `catalogue` (not owned); nullptr returns to Japanese.
void UseCatalogue(const MessageCatalogue* catalogue);
