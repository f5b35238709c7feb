#pragma once

#include <string>
#include <string_view>

constexpr int kMaxNameCharacters = 16;
// Combining marks on one character at most.
constexpr int kMaxMarksPerCharacter = 2;

// A player's name as the board keeps it: UTF-8, blanks trimmed at both ends,
// in Unicode normal form C, 1 to kMaxNameCharacters characters (code
// points), each a letter, mark, digit, punctuation or space of any script.
// Control and format characters (bidirectional overrides among them),
// symbols, private-use and unassigned code points are refused, and so are
// characters that show nothing (Hangul fillers, ignorable code points), a
// mark on no letter (first, or after a space), more than
// kMaxMarksPerCharacter marks on one character, and a name with no letter,
// digit or punctuation to show. On success
// `name` holds the kept form; otherwise `error` says why in one line.
bool CleanName(std::string_view raw, std::string& name, std::string& error);
