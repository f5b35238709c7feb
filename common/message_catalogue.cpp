#include "common/message_catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "kit/utf8_path.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412deu;
constexpr std::uintmax_t kMaxBytes = 16u << 20;  // far above any catalogue of this game
constexpr std::size_t kHeaderBytes = 28;

// The conversions of a printf format, in order and whole ("%d,%02d,"), or
// nothing for a conversion this game never uses (positional arguments, %n
// and anything unknown). A translation must use its message's conversions
// exactly, flags, width and precision included: "%999999999d" in place of
// "%d" takes the same value, but would pad it to a gigabyte. Only the
// grouping flag ' is a translation's own to add or leave out: it writes the
// same number with its digits grouped ("200,000"), a third longer at most.
std::optional<std::string> FormatArguments(std::string_view format) {
    std::string arguments;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        const std::size_t start = i;
        if (++i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() && std::strchr("-+ #0'I", format[i]) != nullptr) {
            ++i;
        }
        auto numberOrStar = [&] {
            if (i < format.size() && format[i] == '*') {
                ++i;
                return;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                ++i;
            }
        };
        numberOrStar();
        if (i < format.size() && format[i] == '$') {
            return std::nullopt;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            numberOrStar();
        }
        while (i < format.size() && std::strchr("hlLqjzZt", format[i]) != nullptr) {
            ++i;
        }
        if (i >= format.size()) {
            return std::nullopt;
        }
        if (std::strchr("diouxXeEfFgGaAcsp", format[i]) == nullptr) {
            return std::nullopt;
        }
        for (const char c : format.substr(start, i + 1 - start)) {
            if (c != '\'') {
                arguments += c;
            }
        }
        arguments += ",";
    }
    return arguments;
}

class Reader {
  public:
    Reader(const std::string& bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    std::uint32_t Word(std::size_t at) const {
        std::uint32_t w = 0;
        std::memcpy(&w, bytes_.data() + at, 4);
        return swapped_ ? __builtin_bswap32(w) : w;
    }
    // The string of the table entry at `at` (length, offset), which must
    // lie inside the file and end with a zero byte.
    const char* String(std::size_t at) const {
        const std::uint64_t length = Word(at);
        const std::uint64_t offset = Word(at + 4);
        if (offset + length >= bytes_.size() || bytes_[offset + length] != '\0') {
            return nullptr;
        }
        return bytes_.data() + offset;
    }

  private:
    const std::string& bytes_;
    bool swapped_;
};

}  // namespace

bool SameFormatArguments(std::string_view a, std::string_view b) {
    return FormatArguments(a) == FormatArguments(b);
}

bool MessageCatalogue::Load(const std::string& path, std::string& error) {
    entries_.clear();
    bytes_.clear();
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path file = kit::PathFromUtf8(path);
    // Not a FIFO or a device: reading one could wait for ever.
    if (!fs::is_regular_file(file, code)) {
        error = code ? code.message() : "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, code);
    if (code || size > kMaxBytes) {
        error = code ? code.message() : "too large for a catalogue";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    return Parse(std::move(bytes), error);
}

bool MessageCatalogue::Parse(std::string bytes, std::string& error) {
    entries_.clear();
    formatsLeftOut_ = 0;
    bytes_ = std::move(bytes);
    auto fail = [&](const char* why) {
        entries_.clear();
        bytes_.clear();
        error = why;
        return false;
    };
    if (bytes_.size() < kHeaderBytes) {
        return fail("too short for a catalogue");
    }
    std::uint32_t magic = 0;
    std::memcpy(&magic, bytes_.data(), 4);
    const bool swapped = magic == __builtin_bswap32(kMagic);
    if (magic != kMagic && !swapped) {
        return fail("not a compiled catalogue (.mo)");
    }
    const Reader read(bytes_, swapped);
    if (read.Word(4) >> 16 > 1) {
        return fail("a catalogue of an unknown revision");
    }
    const std::uint64_t count = read.Word(8);
    const std::uint64_t messages = read.Word(12);
    const std::uint64_t translations = read.Word(16);
    if (messages + 8 * count > bytes_.size() || translations + 8 * count > bytes_.size()) {
        return fail("its tables run past its end");
    }
    entries_.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const char* message = read.String(messages + 8 * i);
        const char* translation = read.String(translations + 8 * i);
        if (message == nullptr || translation == nullptr) {
            return fail("a string runs past its end");
        }
        // The header (empty message), messages with a context (a 0x04 byte)
        // and empty translations give nothing to look up.
        if (*message == '\0' || *translation == '\0' || std::strchr(message, '\x04') != nullptr) {
            continue;
        }
        if (!SameFormatArguments(message, translation)) {
            ++formatsLeftOut_;
            continue;
        }
        entries_.emplace_back(message, translation);
    }
    std::sort(entries_.begin(), entries_.end());
    return true;
}

const char* MessageCatalogue::Find(const char* message) const {
    if (message == nullptr) {
        return nullptr;
    }
    const std::string_view key(message);
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const auto& entry, std::string_view k) { return entry.first < k; });
    return found != entries_.end() && found->first == key ? found->second : nullptr;
}
