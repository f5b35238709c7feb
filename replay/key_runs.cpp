/*
 * Converts raw key bytes to the script-key bitmask and formats the header and run lines into fixed
 * buffers the caller owns.
 */
#include "replay/key_runs.h"

#include <cstdio>
#include <iterator>

#include "replay/script_keys.h"

unsigned HeldScriptKeys(const char* keys) {
    unsigned held = 0;
    for (std::size_t k = 0; k < std::size(kScriptKeys); ++k) {
        if (keys[kScriptKeys[k].scanCode] != 0) {
            held |= 1u << k;
        }
    }
    return held;
}

int FormatScriptHeader(std::uint32_t seed, char (&text)[kScriptHeaderBytes]) {
    return std::snprintf(text, sizeof text, "# doromoka %s recording\n# seed: %u\n",
                         DOROMOKA_VERSION, static_cast<unsigned>(seed));
}

int FormatKeyRun(unsigned held, long passes, char (&line)[kKeyRunBytes]) {
    // Key names follow the count in kScriptKeys order: held 0b10001 with 36 passes gives "36 Z
    // RIGHT\n".
    int size = std::snprintf(line, sizeof line, "%ld", passes);
    for (std::size_t k = 0; k < std::size(kScriptKeys); ++k) {
        if ((held & (1u << k)) != 0) {
            size += std::snprintf(line + size, sizeof line - static_cast<std::size_t>(size), " %s",
                                  kScriptKeys[k].name);
        }
    }
    // The newline overwrites the terminator snprintf left; the returned size counts no terminator.
    line[size++] = '\n';
    return size;
}
