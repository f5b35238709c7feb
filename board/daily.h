#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The daily board: one seed per UTC day, the same for everyone, derived from
// the date alone so that any board (and any player) finds the same one.

// "YYYY-MM-DD" of the UTC day that `time` falls in.
std::string DayOf(std::time_t time);
// The days since 1970-01-01 of a valid "YYYY-MM-DD" date, else none.
std::optional<long> ParseDay(std::string_view text);
// The seed of the day `days` after 1970-01-01.
std::uint32_t DailySeed(long days);
