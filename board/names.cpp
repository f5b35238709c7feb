/*
 * Checks and normalises a player's name with utf8proc. CleanName decodes the raw bytes into code
 * points with Decode and refuses any point whose category Allowed rejects or that ShowsNothing
 * flags. It then composes the text to NFC, decodes it again, and trims space separators from both
 * ends. Next it checks the length, where marks sit, and that something visible remains. Only then
 * is the kept range re-encoded into `name`; every refusal leaves `name` untouched and sets
 * `error`.
 */
#include "board/names.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Accepts the letter, mark, number, punctuation and space-separator categories; controls, format
// characters, private use, unassigned points, symbols and line or paragraph separators fall to
// default.
bool Allowed(utf8proc_category_t category) {
    switch (category) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
        case UTF8PROC_CATEGORY_PC:
        case UTF8PROC_CATEGORY_PD:
        case UTF8PROC_CATEGORY_PS:
        case UTF8PROC_CATEGORY_PE:
        case UTF8PROC_CATEGORY_PI:
        case UTF8PROC_CATEGORY_PF:
        case UTF8PROC_CATEGORY_PO:
        case UTF8PROC_CATEGORY_ZS:
            return true;
        default:
            return false;
    }
}

bool IsMark(utf8proc_int32_t c) {
    const utf8proc_category_t category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
           category == UTF8PROC_CATEGORY_ME;
}

// Characters that are letters by their category but show nothing: the
// Hangul fillers, the Braille blank, and whatever Unicode calls ignorable by
// default (variation selectors, the combining grapheme joiner...).
bool ShowsNothing(utf8proc_int32_t c) {
    switch (c) {
        case 0x115F:
        case 0x1160:
        case 0x3164:
        case 0xFFA0:
        case 0x2800:
            return true;
        default:
            return utf8proc_get_property(c)->ignorable;
    }
}

bool IsSpace(utf8proc_int32_t c) {
    return utf8proc_category(c) == UTF8PROC_CATEGORY_ZS;
}

// Decodes `text` into code points; false when it is not valid UTF-8.
bool Decode(std::string_view text, std::vector<utf8proc_int32_t>& points) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &c);
        // A non-positive length or a negative code point marks invalid UTF-8 and stops the
        // decoding.
        if (n <= 0 || c < 0) {
            return false;
        }
        points.push_back(c);
        at += n;
    }
    return true;
}

}  // namespace

bool CleanName(std::string_view raw, std::string& name, std::string& error) {
    // A byte cap applied before any decoding bounds the work on huge input; it reports the same
    // message as the character limit below.
    if (raw.size() > 1024) {
        error = "the name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
        return false;
    }
    std::vector<utf8proc_int32_t> points;
    if (!Decode(raw, points)) {
        error = "the name is not valid UTF-8";
        return false;
    }
    for (const utf8proc_int32_t c : points) {
        if (!Allowed(utf8proc_category(c))) {
            error =
                "the name has a character that is not a letter, mark, digit, punctuation or "
                "space";
            return false;
        }
        if (ShowsNothing(c)) {
            error = "the name has a character that shows nothing";
            return false;
        }
    }
    // Normal form C, then trimmed of spaces at both ends.
    const std::string text(raw);
    // utf8proc_NFC reads a NUL-terminated string, hence the copy into text, and allocates its
    // result, which free releases; a NUL cannot be inside, since U+0000 is a control character
    // already refused.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> composed(
        utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str())), &std::free);
    if (!composed) {
        error = "the name is not valid UTF-8";
        return false;
    }
    points.clear();
    Decode(reinterpret_cast<const char*>(composed.get()), points);
    // first and last bound the kept half-open range after trimming; an all-space name makes them
    // meet.
    std::size_t first = 0, last = points.size();
    while (first < last && IsSpace(points[first])) {
        ++first;
    }
    while (last > first && IsSpace(points[last - 1])) {
        --last;
    }
    if (first == last) {
        error = "the name is empty";
        return false;
    }
    // The limit counts code points after NFC and trimming, so a letter and its mark that compose
    // into one point count once.
    if (last - first > static_cast<std::size_t>(kMaxNameCharacters)) {
        error = "the name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
        return false;
    }
    // Marks go on a letter, digit or punctuation, a few at most: a name
    // shows as its characters, within its own line.
    bool visible = false;
    int marks = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (!IsMark(points[i])) {
            // Within the allowed categories, a point that is neither mark nor space is a letter,
            // digit or punctuation.
            visible = visible || !IsSpace(points[i]);
            marks = 0;
            continue;
        }
        // marks counts the marks already seen in this run, so i - 1 - marks indexes the character
        // the run sits on; for e followed by marks at 1 and 2, both checks look at 0. A mark first
        // in the name or right after a space is refused.
        if (i == first || IsSpace(points[i - 1 - static_cast<std::size_t>(marks)])) {
            error = "the name has a mark that is on no letter";
            return false;
        }
        // A third mark on one character raises marks to 3, above kMaxMarksPerCharacter (2).
        if (++marks > kMaxMarksPerCharacter) {
            error = "the name has more than " + std::to_string(kMaxMarksPerCharacter) +
                    " marks on one character";
            return false;
        }
    }
    if (!visible) {
        error = "the name shows no letter, digit or punctuation";
        return false;
    }
    name.clear();
    for (std::size_t i = first; i < last; ++i) {
        utf8proc_uint8_t encoded[4];
        // utf8proc_encode_char writes 1 to 4 bytes for a valid code point, which the 4-byte buffer
        // holds.
        const utf8proc_ssize_t n = utf8proc_encode_char(points[i], encoded);
        name.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
    }
    return true;
}
