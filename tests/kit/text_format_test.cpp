// The drawn texts' printf: the ' flag groups digits in threes with commas
// whatever the C library's locale; everything else is printf's.
#include "kit/text_format.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

std::string Format(std::size_t size, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    kit::FormatText(text, size, format, args);
    va_end(args);
    return text;
}

TEST(TextFormat, TheQuoteFlagGroupsDigitsInThrees) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {Format(256, "%'d", 123400), "123,400"},
        {Format(256, "Loot: %'d yen", 200000), "Loot: 200,000 yen"},
        {Format(256, "%'d", 0), "0"},
        {Format(256, "%'d", 999), "999"},
        {Format(256, "%'d", 1000), "1,000"},
        {Format(256, "%'d", -1234567), "-1,234,567"},
        {Format(256, "%'ld", 1234567890123L), "1,234,567,890,123"},
        {Format(256, "%'u", 4000000000u), "4,000,000,000"},
        {Format(256, "%'d and %s and %d%%", 12345, "text", 5), "12,345 and text and 5%"},
        {Format(256, "%-*s|%'5d|%.2f", 4, "ab", 12, 1.5), "ab  |   12|1.50"},
        {Format(256, "%'x", 0x12345), "12345"},    // only decimal integers are grouped
        {Format(8, "%'d", 123456789), "123,456"},  // cut to the buffer, as vsnprintf does
        // Without the flag: printf's own result.
        {Format(256, "%d円", 123400), "123400円"},
        {Format(256, "金：%d円 %s", 5, "x"), "金：5円 x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

}  // namespace
