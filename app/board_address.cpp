/*
 * Shared checks behind the board's address and name: trimming a name and counting its UTF-8
 * characters, turning a login into a name of plain characters, refusing an over-long address, and
 * wording the refusal of a bad one. CheckBoardName trims before it counts, so blanks at either end
 * never count towards the 16. The system-specific BoardRunsAddress and DefaultBoardName build on
 * these.
 */
#include "app/board_address.h"

#include <cstdlib>

#include "kit/excerpt.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    // Only spaces and tabs are trimmed, so a string of them alone becomes "" and is then refused
    // as 0 characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The number of code points in `text`, or -1 when it is not valid UTF-8 or
// holds a control character.
long CountCharacters(const std::string& text) {
    long count = 0;
    // count grows once per decoded code point, since i moves on by the sequence's length at the
    // end of each pass; "é" (0xC3 0xA9) counts as 1.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return -1;
        }
        // A sequence cut short at the end of the text is refused rather than read past it.
        if (i + length > text.size()) {
            return -1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return -1;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest code point each length may encode: 0xC0 0x80 decodes to 0, below 0x80, so
        // over-long forms are refused, as are surrogates, points above 0x10FFFF and the C0 and C1
        // controls.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) ||
            point < 0x20 || (point >= 0x7F && point < 0xA0)) {
            return -1;
        }
        i += length;
    }
    return count;
}

}  // namespace

std::string NotABoardAddress(const std::string& url) {
    return "the board's address must be an http:// or https:// address, not '" + kit::Excerpt(url) +
           "'";
}

bool ShortEnough(const std::string& url, std::string& error) {
    if (url.size() > kMaxAddressBytes) {
        error = "the board's address is too long";
        return false;
    }
    return true;
}

std::string BoardNameFromLogin(const std::string& login) {
    std::string name;
    for (const char c : login) {
        const bool taken = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        // Characters outside the set are dropped, not replaced, and the cut at 16 counts only the
        // kept ones: "a b" gives "ab".
        if (taken && name.size() < kMaxNameCharacters) {
            name += c;
        }
    }
    return name.empty() ? "player" : name;
}

bool CheckBoardName(const std::string& raw, std::string& name, std::string& error) {
    const std::string trimmed = Trim(raw);
    const long characters = CountCharacters(trimmed);
    if (characters < 0) {
        error = "the board name must be text without control characters";
        return false;
    }
    // Empty or blank-only input reaches this with 0 characters and is refused here.
    if (characters < 1 || characters > static_cast<long>(kMaxNameCharacters)) {
        error = "the board name must be 1 to " + std::to_string(kMaxNameCharacters) +
                " characters, not '" + kit::Excerpt(trimmed) + "'";
        return false;
    }
    // The trimmed text is what is kept, not the raw one.
    name = trimmed;
    return true;
}
