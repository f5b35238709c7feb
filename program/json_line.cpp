/*
 * Appends JSON tokens to one growing string. Each call that writes a value first runs Separate,
 * and needComma records whether a comma must come before the next value. Opening a bracket or
 * writing a key clears it, and closing one sets it.
 */
#include "program/json_line.h"

#include <cstdio>

// Writes the comma owed by the previous value, then owes one for this value.
void JsonLine::Separate() {
    if (needComma) {
        text += ',';
    }
    needComma = true;
}

void JsonLine::Clear() {
    text.clear();
    needComma = false;
}

JsonLine& JsonLine::BeginObject() {
    Separate();
    text += '{';
    needComma = false;
    return *this;
}

// A closing bracket never takes a comma itself; the finished object now owes one to whatever
// follows it.
JsonLine& JsonLine::EndObject() {
    text += '}';
    needComma = true;
    return *this;
}

JsonLine& JsonLine::BeginArray() {
    Separate();
    text += '[';
    needComma = false;
    return *this;
}

JsonLine& JsonLine::EndArray() {
    text += ']';
    needComma = true;
    return *this;
}

// String writes the key with any comma owed. Clearing needComma afterwards puts the value right
// after the colon, as in {"a":1,"b":2}.
JsonLine& JsonLine::Key(const char* key) {
    String(key);
    text += ':';
    needComma = false;
    return *this;
}

JsonLine& JsonLine::Int(long long value) {
    Separate();
    text += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::Double(double value) {
    Separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    text += buffer;
    return *this;
}

JsonLine& JsonLine::Float(float value) {
    Separate();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    text += buffer;
    return *this;
}

JsonLine& JsonLine::Bool(bool value) {
    Separate();
    text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::String(const char* value) {
    Separate();
    if (value == nullptr) {
        text += "null";
        return *this;
    }
    text += '"';
    for (const char* p = value; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            text += escaped;
        } else {
            text += static_cast<char>(c);
        }
    }
    text += '"';
    return *this;
}
