/*
 * Names UTC days and derives each day's seed from the board's secret. DayOf and ParseDay convert a
 * time to "YYYY-MM-DD" and that text to a day count since the epoch. DailySeed turns a day count
 * back into the text and keys an HMAC with it, so the seed depends only on the secret and the day.
 */
#include "board/daily.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <cstdio>

std::string DayOf(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    // 48 bytes leave room for any int year, so snprintf never cuts the text short.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday);
    return text;
}

std::optional<long> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int fields[3] = {};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (std::size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    const std::chrono::year_month_day date{std::chrono::year(fields[0]),
                                           std::chrono::month(static_cast<unsigned>(fields[1])),
                                           std::chrono::day(static_cast<unsigned>(fields[2]))};
    // ok() rejects dates the digits allow but the calendar lacks, such as month 13 or a 30th of
    // February.
    if (!date.ok()) {
        return std::nullopt;
    }
    return static_cast<long>(std::chrono::sys_days(date).time_since_epoch().count());
}

std::uint32_t DailySeed(const std::string& secret, long days) {
    // Days times 86400 lands on that day's midnight, so DayOf gives back its text; day 1 gives the
    // day after the epoch.
    const std::string day = DayOf(static_cast<std::time_t>(days) * 86400);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(day.data()), day.size(), mac, &size);
    return static_cast<std::uint32_t>(mac[0]) << 24 | static_cast<std::uint32_t>(mac[1]) << 16 |
           static_cast<std::uint32_t>(mac[2]) << 8 | static_cast<std::uint32_t>(mac[3]);
}
