/*
 * FormatText hands any format with no "%'" in it straight to vsnprintf. Any other format it walks
 * itself. Plain text and "%%" go through an Output that stops at size - 1 characters. Each
 * directive is rebuilt without its ' flag and with any '*' replaced by its number, then formatted
 * on its own by FormatOne with snprintf. The d, i and u results of grouped directives go through
 * PutGrouped for commas. Arguments are read in order from one copy of the list, so a directive's
 * '*' values are taken before its own value, as printf does.
 */
#include "kit/text_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

constexpr char kGroupSeparator = ',';

// Appends to a fixed buffer, dropping what does not fit.
struct Output {
    char* text;
    std::size_t size;
    std::size_t used = 0;
    void Put(char c) {
        // One byte is always kept for the NUL that FormatText writes at text[used]; with size 0 or
        // 1 nothing is ever stored.
        if (used + 1 < size) {
            text[used++] = c;
        }
    }
    void Put(const char* s) {
        while (*s != '\0') {
            Put(*s++);
        }
    }
};

// Copies a formatted integer, its first run of digits grouped in threes.
void PutGrouped(Output& out, const char* number) {
    // A sign or the spaces of a right-aligned width come before the digits and are copied
    // unchanged.
    const char* digits = number;
    while (*digits != '\0' && (*digits < '0' || *digits > '9')) {
        out.Put(*digits++);
    }
    std::size_t count = 0;
    while (digits[count] >= '0' && digits[count] <= '9') {
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes before each digit with a multiple of three digits after it: count 6 for
        // "123400" puts one before index 3, giving "123,400"; count 4 for "1234" puts one before
        // index 1, giving "1,234".
        if (i > 0 && (count - i) % 3 == 0) {
            out.Put(kGroupSeparator);
        }
        out.Put(digits[i]);
    }
    // Whatever follows the digits, such as the spaces of a left-aligned width, is copied after
    // them.
    out.Put(digits + count);
}

// Formats one conversion (`directive`, from '%' to its letter, the ' flag left
// out) with its argument taken from args.
void FormatOne(char* piece, std::size_t size, const char* directive, const char* length,
               char conversion, std::va_list& args) {
    // "h" and "hh" fall through to the plain int and unsigned reads, since a short or char
    // argument arrives promoted to int.
    const bool l = std::strcmp(length, "l") == 0;
    // "j" is read as long long, and "z" and "t" as ptrdiff_t for signed and size_t for unsigned
    // conversions.
    const bool ll = std::strcmp(length, "ll") == 0 || std::strcmp(length, "j") == 0;
    const bool z = std::strcmp(length, "z") == 0 || std::strcmp(length, "t") == 0;
    switch (conversion) {
        case 'd':
        case 'i':
            if (ll) {
                std::snprintf(piece, size, directive, va_arg(args, long long));
            } else if (l) {
                std::snprintf(piece, size, directive, va_arg(args, long));
            } else if (z) {
                std::snprintf(piece, size, directive, va_arg(args, std::ptrdiff_t));
            } else {
                std::snprintf(piece, size, directive, va_arg(args, int));
            }
            return;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (ll) {
                std::snprintf(piece, size, directive, va_arg(args, unsigned long long));
            } else if (l) {
                std::snprintf(piece, size, directive, va_arg(args, unsigned long));
            } else if (z) {
                std::snprintf(piece, size, directive, va_arg(args, std::size_t));
            } else {
                std::snprintf(piece, size, directive, va_arg(args, unsigned));
            }
            return;
        case 'c':
            // A char argument arrives promoted to int, so %c reads an int.
            std::snprintf(piece, size, directive, va_arg(args, int));
            return;
        case 's':
            std::snprintf(piece, size, directive, va_arg(args, const char*));
            return;
        case 'p':
            std::snprintf(piece, size, directive, va_arg(args, void*));
            return;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (std::strcmp(length, "L") == 0) {
                std::snprintf(piece, size, directive, va_arg(args, long double));
            } else {
                std::snprintf(piece, size, directive, va_arg(args, double));
            }
            return;
        case 'n':
            (void)va_arg(args, int*);  // counts nothing: it would write through a pointer
            piece[0] = '\0';
            return;
        default:
            // An unknown conversion prints nothing and takes no argument from the list.
            piece[0] = '\0';
            return;
    }
}

}  // namespace

void FormatText(char* out, std::size_t size, const char* format, std::va_list args) {
    // A format with no "%'" in it, the common case, costs one search before going to vsnprintf
    // unchanged.
    if (std::strstr(format, "%'") == nullptr) {
        std::vsnprintf(out, size, format, args);
        return;
    }
    Output text{out, size};
    std::va_list rest;
    // FormatOne and the '*' reads move this one list on by reference. A local copy is what can be
    // passed that way, since a va_list parameter may have been adjusted to a pointer type.
    va_copy(rest, args);
    for (const char* f = format; *f != '\0';) {
        if (*f != '%') {
            text.Put(*f++);
            continue;
        }
        if (f[1] == '%') {
            text.Put('%');
            f += 2;
            continue;
        }
        // %[flags][width][.precision][length]conversion, the ' flag taken
        // out and a '*' replaced by its number.
        char directive[64] = "%";
        std::size_t used = 1;
        const auto add = [&](const char* s) {
            // A directive longer than 63 characters is cut short.
            while (*s != '\0' && used + 1 < sizeof directive) {
                directive[used++] = *s++;
            }
            directive[used] = '\0';
        };
        const auto addChar = [&](char c) {
            const char one[2] = {c, '\0'};
            add(one);
        };
        bool grouped = false;
        ++f;
        // Flags may come in any order and repeat; every ' only sets grouped and is never copied.
        for (; *f != '\0' && std::strchr("-+ #0'", *f) != nullptr; ++f) {
            if (*f == '\'') {
                grouped = true;
            } else {
                addChar(*f);
            }
        }
        const auto number = [&] {
            if (*f == '*') {
                char star[16];
                // For example, "%'*d" with 8 and 1234 becomes "%8d" and gives "   1,234". A
                // negative star value becomes "-8", which snprintf reads as the '-' flag and a
                // width of 8.
                std::snprintf(star, sizeof star, "%d", va_arg(rest, int));
                add(star);
                ++f;
                return;
            }
            for (; *f >= '0' && *f <= '9'; ++f) {
                addChar(*f);
            }
        };
        number();
        if (*f == '.') {
            addChar(*f++);
            number();
        }
        char length[3] = {};
        // All length letters go into the directive, but only the first two are kept in length for
        // FormatOne: "lld" gives "ll".
        for (std::size_t k = 0; *f != '\0' && std::strchr("hlLjzt", *f) != nullptr; ++f) {
            if (k < 2) {
                length[k++] = *f;
            }
            addChar(*f);
        }
        // A format that ends inside a directive drops that directive and stops there.
        if (*f == '\0') {
            break;
        }
        const char conversion = *f++;
        addChar(conversion);
        // A single piece longer than 1023 characters, such as a long %s, is cut short before it
        // reaches out.
        char piece[1024];
        FormatOne(piece, sizeof piece, directive, length, conversion, rest);
        // The ' flag on any other conversion is dropped with no grouping, so "%'x" prints as "%x".
        if (grouped && std::strchr("diu", conversion) != nullptr) {
            PutGrouped(text, piece);
        } else {
            text.Put(piece);
        }
    }
    va_end(rest);
    if (size > 0) {
        // text.used is below size whenever size > 0, so this NUL lands inside out.
        out[text.used] = '\0';
    }
}

// The variadic form of FormatText for callers holding the values themselves; the list is ended
// here after FormatText's copy is done with it.
void FormatTextWith(char* out, std::size_t size, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    FormatText(out, size, format, args);
    va_end(args);
}

}  // namespace kit
