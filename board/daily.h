#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The daily board: one seed per UTC day, the same for everyone on one board,
// derived from the board's secret so that nobody can compute a day's seed
// before the board publishes it when the day begins.

// "YYYY-MM-DD" of the UTC day that `time` falls in.
std::string DayOf(std::time_t time);
// The days since 1970-01-01 of a valid "YYYY-MM-DD" date, else none.
std::optional<long> ParseDay(std::string_view text);
// The seed of the day `days` after 1970-01-01 on the board whose secret is
// `secret`: the first 32 bits of HMAC-SHA256(secret, "YYYY-MM-DD").
std::uint32_t DailySeed(const std::string& secret, long days);
