/*
 * Turns a state trace into its sound calls, one list per line. ReadCalls finds the line's audio
 * array and reads each entry as a verb, a path and an optional number, with ReadString handling
 * the quoted fields. Parsing goes by position and is not a general JSON reader. Reading stops at
 * the first bad line, leaving the lines before it in calls.
 */
#include "tools/mix_render/trace_sounds.h"

#include <cstdlib>
#include <fstream>

namespace {

// Reads the trace's own JSON: a string without escapes, or null.
bool ReadString(const std::string& line, std::size_t* at, std::string* out) {
    // A null path reads as an empty string.
    if (line.compare(*at, 4, "null") == 0) {
        *at += 4;
        out->clear();
        return true;
    }
    if (line[*at] != '"') {
        return false;
    }
    // The next quote ends the string, so escaped quotes are not supported.
    const std::size_t end = line.find('"', *at + 1);
    if (end == std::string::npos) {
        return false;
    }
    *out = line.substr(*at + 1, end - *at - 1);
    *at = end + 1;
    return true;
}

bool ReadCalls(const std::string& line, std::vector<SoundCall>* calls) {
    std::size_t at = line.find("\"audio\":[");
    if (at == std::string::npos) {
        return false;
    }
    // Nine is the length of "audio":[, which leaves at on the first entry or the closing bracket.
    at += 9;
    while (at < line.size()) {
        if (line[at] == ',') {
            ++at;
        }
        if (line[at] == ']') {
            return true;
        }
        if (line[at++] != '[') {
            return false;
        }
        std::string verb;
        SoundCall call;
        if (!ReadString(line, &at, &verb) || line[at++] != ',' ||
            !ReadString(line, &at, &call.path)) {
            return false;
        }
        call.play = verb == "play";
        if (line[at] == ',') {
            // Only a third field equal to 3 sets loop: ["play","a.ogg",3] loops, but
            // ["play","a.ogg",1] does not.
            call.loop = std::atoi(line.c_str() + at + 1) == 3;
            at = line.find(']', at);
            if (at == std::string::npos) {
                return false;
            }
        }
        if (line[at++] != ']') {
            return false;
        }
        calls->push_back(call);
    }
    // Reaching the end of the line without a closing bracket means the line is cut short.
    return false;
}

}  // namespace

bool ReadTraceSounds(const char* path, std::vector<std::vector<SoundCall>>* calls,
                     std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The list is added before parsing, so a line's list stays at that line's index even when
        // it is empty. Its size then gives the 1-based line number for the error.
        calls->emplace_back();
        if (!ReadCalls(line, &calls->back())) {
            *error = "line " + std::to_string(calls->size()) + " is no trace line";
            return false;
        }
    }
    return true;
}
