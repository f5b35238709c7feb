#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Input echoed in a message: at most `limit` characters, followed by "…"
// when cut; control characters and bytes that are not UTF-8 are written as
// \xHH, so that the message stays one short line, shows every byte (a NUL
// too) and sends nothing to the terminal but text.
namespace kit {

std::string Excerpt(std::string_view text, std::size_t limit = 40);

}  // namespace kit
