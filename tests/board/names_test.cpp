#include "board/names.h"

#include <gtest/gtest.h>

#include <string>

#include "board/daily.h"
#include "board/http/rate_limit.h"

namespace {

struct NameCase {
    const char* raw;
    const char* kept;  // nullptr: refused
};

TEST(BoardNames, KeptOrRefused) {
    const NameCase cases[] = {
        {"Alice", "Alice"},
        {"  Alice  ", "Alice"},
        {"\u3000ドロモカ\u3000", "ドロモカ"},      // ideographic spaces trimmed
        {"Rene\u0301", "Ren\u00e9"},               // composed (NFC)
        {"a b", "a b"},                            // inner spaces stay
        {"O'Brien-Smith.", "O'Brien-Smith."},      // punctuation
        {"١٢٣ محمد", "١٢٣ محمد"},                  // any script, its digits too
        {"abcdefghijklmnop", "abcdefghijklmnop"},  // 16
        {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},  // 18 before NFC, 9 after
        {"abcdefghijklmnopq", nullptr},                              // 17
        {"", nullptr},
        {"   ", nullptr},
        {"a\tb", nullptr},  // control
        {"a\nb", nullptr},
        {"\u202eevil", nullptr},    // bidi override (format)
        {"a\u200bb", nullptr},      // zero-width space (format)
        {"a\u2028b", nullptr},      // line separator
        {"\U0001F600", nullptr},    // a symbol
        {"\xC3", nullptr},          // cut UTF-8
        {"\xED\xA0\x80", nullptr},  // a surrogate
        {"\xEE\x80\x80", nullptr},  // private use
        {"\u3164", nullptr},        // a Hangul filler alone
        {"a\u3164b", nullptr},      // a Hangul filler anywhere
        {"\u115F\u1160", nullptr},  // the conjoining fillers
        {"\uFFA0", nullptr},        // the halfwidth filler
        {"\u2800", nullptr},        // the Braille blank
        {"a\u034Fb", nullptr},      // the combining grapheme joiner
        {"\u0301abc", nullptr},     // a mark on nothing
        {"ab \u0301", nullptr},     // a mark on a space
        {"\u0301\u0301", nullptr},
        {"\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD\u20DD"
         "\u20DD\u20DD",
         nullptr},                           // 16 enclosing circles on nothing
        {"a\u20DD\u20DD\u20DD", nullptr},    // three marks on one letter
        {"a\u20DD", "a\u20DD"},              // one is a letter in a circle
        {"q\u0307\u0323", "q\u0323\u0307"},  // two marks, in canonical order
        {"-", "-"},                          // punctuation shows
    };
    for (const NameCase& each : cases) {
        std::string kept, error;
        const bool ok = CleanName(each.raw, kept, error);
        SCOPED_TRACE(each.raw);
        EXPECT_EQ(ok, each.kept != nullptr) << error;
        if (each.kept != nullptr && ok) {
            EXPECT_EQ(kept, each.kept);
        }
        if (!ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
    }
}

TEST(BoardNames, ANulInsideIsRefused) {
    std::string kept, error;
    EXPECT_FALSE(CleanName(std::string("a\0b", 3), kept, error));
}

TEST(BoardDaily, DaysAndSeeds) {
    EXPECT_EQ(ParseDay("1970-01-01"), 0);
    EXPECT_EQ(ParseDay("2026-12-16"), 20803);
    EXPECT_EQ(ParseDay("2024-02-29"), 19782);
    for (const char* bad :
         {"2023-02-29", "2026-13-01", "2026-1-01", "2026-01-01x", "", "2026/01/01", "abcd-ef-gh"}) {
        EXPECT_FALSE(ParseDay(bad).has_value()) << bad;
    }
    EXPECT_EQ(DayOf(0), "1970-01-01");
    EXPECT_EQ(DayOf(20803L * 86400 + 86399), "2026-12-16");
    // The same day gives the same seed on one board; neighbouring days and
    // other boards differ.
    const std::string secret(64, 'a');
    EXPECT_EQ(DailySeed(secret, 20803), DailySeed(secret, 20803));
    EXPECT_NE(DailySeed(secret, 20803), DailySeed(secret, 20804));
    EXPECT_NE(DailySeed(secret, 20803), DailySeed(std::string(64, 'b'), 20803));
    // HMAC-SHA256("aaa...a", "2026-12-16"), its first four bytes.
    EXPECT_EQ(DailySeed(secret, 20803), 2212747653u);
}

TEST(BoardRateLimit, ABucketPerAddressRefilledOverTime) {
    RateLimit limit(2, 2);
    const auto start = RateLimit::Clock::now();
    EXPECT_EQ(limit.Take("a", start), 0);
    EXPECT_EQ(limit.Take("a", start), 0);
    EXPECT_EQ(limit.Take("a", start), 30);  // one token a half minute
    EXPECT_EQ(limit.Take("b", start), 0);   // another address has its own
    EXPECT_EQ(limit.Take("b", start), 0);
    EXPECT_EQ(limit.Take("a", start + std::chrono::seconds(30)), 0);
    // Full with two addresses that still hold tokens back: a third waits.
    EXPECT_GT(limit.Take("c", start + std::chrono::seconds(30)), 0);
    // Once their buckets have filled up again, they make room.
    EXPECT_EQ(limit.Take("c", start + std::chrono::seconds(200)), 0);
}

}  // namespace
