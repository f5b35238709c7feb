// The score board a player's finished rounds go to: its address and the
// name they go under, checked once at start-up.
#pragma once

#include <cstddef>
#include <string>

// The board's address for sending runs ("http://host:8000/" ->
// "http://host:8000/api/runs"; a board served under a folder keeps it).
// Only http:// and https:// addresses are taken; otherwise false with the
// reason in one line in `error`.
bool BoardRunsAddress(const std::string& url, std::string& runs, std::string& error);

// The name as the board will be asked to keep it: blanks trimmed, 1 to 16
// characters of valid UTF-8, no control characters (the board checks the
// rest: scripts, symbols, normal form). False with the reason in `error`.
bool CheckBoardName(const std::string& raw, std::string& name, std::string& error);

// The longest board name taken, and the longest address.
inline constexpr std::size_t kMaxNameCharacters = 16;
inline constexpr std::size_t kMaxAddressBytes = 2000;

// The name a player who chose none sends under: the login name, keeping
// the letters, digits, '.', '_' and '-' that every board takes, at most 16;
// "player" when nothing is left.
std::string DefaultBoardName();
// DefaultBoardName's filter, for `login` as the system names the user.
std::string BoardNameFromLogin(const std::string& login);

// What each system's BoardRunsAddress shares: the refusal of `url`, and
// whether it is short enough (else false with the reason in `error`).
std::string NotABoardAddress(const std::string& url);
bool ShortEnough(const std::string& url, std::string& error);
