#include "app/sim/sim_options.h"

#include <cctype>
#include <string_view>

namespace {

// A decimal number of at most `max`, or -1.
long long ParseNumber(std::string_view text, long long max) {
    if (text.empty() || text.size() > 10) {
        return -1;
    }
    long long value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value <= max ? value : -1;
}

constexpr long long kMaxFrames = 1000000000;
constexpr long long kMaxSeed = 4294967295;

}  // namespace

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    bool seenSeed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            error = "option '" + std::string(option) + "' needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (option == "--frames" && options.frames < 0) {
            options.frames = static_cast<long>(ParseNumber(value, kMaxFrames));
            if (options.frames < 0) {
                error = "--frames takes a whole number, not '" + std::string(value) + "'";
                return false;
            }
        } else if (option == "--seed" && !seenSeed) {
            const long long seed = ParseNumber(value, kMaxSeed);
            if (seed < 0) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" +
                        std::string(value) + "'";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(seed);
            seenSeed = true;
        } else if (option == "--keys" && options.keysPath.empty() && !value.empty()) {
            options.keysPath = value;
        } else if (option == "--trace" && options.tracePath.empty() && !value.empty()) {
            options.tracePath = value;
        } else if (option == "--shot") {
            const std::size_t colon = value.find(':');
            const long long pass = colon == std::string_view::npos
                                       ? -1
                                       : ParseNumber(value.substr(0, colon), kMaxFrames);
            if (pass < 1 || colon + 1 == value.size()) {
                error = "--shot takes PASS:FILE.png with a pass from 1, not '" +
                        std::string(value) + "'";
                return false;
            }
            options.shots.push_back(
                {static_cast<long>(pass), std::string(value.substr(colon + 1))});
        } else {
            error = "unknown or repeated option '" + std::string(option) + "'";
            return false;
        }
    }
    if (options.frames < 0) {
        error = "--frames N is required";
        return false;
    }
    for (const SimOptions::Shot& shot : options.shots) {
        if (shot.pass > options.frames) {
            error = "--shot " + std::to_string(shot.pass) + " is past the last pass (" +
                    std::to_string(options.frames) + ")";
            return false;
        }
    }
    return true;
}
