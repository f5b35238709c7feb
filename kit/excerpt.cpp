/*
 * Copies up to `limit` characters of a text for display: each printable, well-formed UTF-8
 * character as it is, and every other byte as a \xNN escape counted as one character. When text
 * remains past the limit, an ellipsis ends the copy.
 */
#include "kit/excerpt.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 character starting `text` that is not
// a control character, or 0.
std::size_t PrintableLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // Printable ASCII is one byte long; ASCII control bytes and DEL fall through every branch
    // below to 0.
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        low = lead == 0xC2 ? 0xA0 : 0x80;  // U+0080 to U+009F are control characters
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Besides checking that the second byte continues the character, this also rejects a character
    // cut off by the end of the text.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

namespace kit {

std::string Excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t shown = 0; !text.empty(); ++shown) {
        // Checked only while text remains, so a text exactly `limit` long gets no ellipsis, and a
        // limit of 0 on non-empty text gives only the ellipsis.
        if (shown == limit) {
            out += "…";
            break;
        }
        const std::size_t length = PrintableLength(text);
        if (length > 0) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        } else {
            // Four characters and the terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[0]));
            out += escaped;
            text.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace kit
