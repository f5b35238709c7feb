/*
 * Converts runs to and from the one-line JSON form used in export files. RunLine dumps the fields
 * with the replace error handler, so invalid UTF-8 never makes dump throw. ReadRunLine parses
 * without exceptions and checks each field's JSON type and range before copying it into the run.
 * It then validates the date with IsUtcDate and derives the day from the date rather than reading
 * the line's "day".
 */
#include "board/transfer/run_line.h"

#include "board/daily.h"

using nlohmann::json;

namespace {

// "YYYY-MM-DDTHH:MM:SSZ" of a real day.
bool IsUtcDate(const std::string& date) {
    // In kShape, a '0' marks a position that must hold a digit, and every other character must
    // match exactly; ParseDay checks the first ten characters as a calendar day.
    static const std::string kShape = "0000-00-00T00:00:00Z";
    if (date.size() != kShape.size() || !ParseDay(std::string_view(date).substr(0, 10))) {
        return false;
    }
    for (std::size_t i = 10; i < kShape.size(); ++i) {
        if (kShape[i] == '0' ? (date[i] < '0' || date[i] > '9') : date[i] != kShape[i]) {
            return false;
        }
    }
    // The two-digit fields compare as text: hours 00–23, minutes 00–59 and seconds 00–60. So
    // "…T23:59:60Z" passes and "…T24:00:00Z" does not.
    return date.compare(11, 2, "24") < 0 && date.compare(14, 2, "60") < 0 &&
           date.compare(17, 2, "61") < 0;
}

}  // namespace

std::string RunLine(const Run& run) {
    const json line{{"id", run.id},         {"name", run.name},     {"yen", run.yen},
                    {"ending", run.ending}, {"seed", run.seed},     {"date", run.date},
                    {"day", run.day},       {"passes", run.passes}, {"version", run.version},
                    {"keys", run.keys}};
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ReadRunLine(const std::string& line, Run& run, std::string& error) {
    const json entry = json::parse(line, nullptr, false);
    if (entry.is_discarded() || !entry.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // `has` is true only when the key is present and its JSON type is exactly `type`, so -1
    // (number_integer) or 5.0 (number_float) fails a number_unsigned check.
    const auto has = [&entry](const char* key, json::value_t type) {
        const auto found = entry.find(key);
        return found != entry.end() && found->type() == type;
    };
    // The id must lie between 1 and kMaxRunId inclusive.
    if (!has("id", json::value_t::number_unsigned) || entry["id"].get<std::uint64_t>() == 0 ||
        entry["id"].get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxRunId)) {
        error = "\"id\" is not a run's number";
        return false;
    }
    for (const char* key : {"name", "ending", "date", "keys"}) {
        if (!has(key, json::value_t::string)) {
            error = std::string("\"") + key + "\" is not a string";
            return false;
        }
    }
    for (const char* key : {"yen", "seed"}) {
        if (!has(key, json::value_t::number_unsigned)) {
            error = std::string("\"") + key + "\" is not a whole number";
            return false;
        }
    }
    // Range checks come before the narrowing casts below: yen must fit in an int, and seed in 32
    // unsigned bits.
    if (entry["yen"].get<std::uint64_t>() > INT32_MAX ||
        entry["seed"].get<std::uint64_t>() > UINT32_MAX) {
        error = "\"yen\" or \"seed\" is out of range";
        return false;
    }
    run.id = static_cast<std::int64_t>(entry["id"].get<std::uint64_t>());
    run.name = entry["name"].get<std::string>();
    run.yen = static_cast<int>(entry["yen"].get<std::uint64_t>());
    run.ending = entry["ending"].get<std::string>();
    run.seed = static_cast<std::uint32_t>(entry["seed"].get<std::uint64_t>());
    run.date = entry["date"].get<std::string>();
    if (!IsUtcDate(run.date)) {
        error = "\"date\" is not YYYY-MM-DDTHH:MM:SSZ";
        return false;
    }
    // The line's "day", "passes" and "version" are not read; the day is taken from the date, and
    // the replay supplies passes and version.
    run.day = run.date.substr(0, 10);
    run.keys = entry["keys"].get<std::string>();
    // Fields copied above stay in `run` even when this check fails and false is returned.
    if (run.keys.find('\0') != std::string::npos) {
        error = "the recording has a NUL byte";
        return false;
    }
    return true;
}
