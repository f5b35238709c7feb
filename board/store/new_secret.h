#pragma once

#include <string>

// 32 bytes from the system's random source, as 64 hex digits.
std::string NewSecret();
