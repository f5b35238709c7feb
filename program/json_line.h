#pragma once

#include <string>

// Builds one line of JSON. Numbers are written so that they read back bit
// for bit: doubles with %.17g, floats with %.9g.
class JsonLine {
  public:
    JsonLine& BeginObject();
    JsonLine& EndObject();
    JsonLine& BeginArray();
    JsonLine& EndArray();
    JsonLine& Key(const char* key);
    JsonLine& Int(long long value);
    JsonLine& Double(double value);
    JsonLine& Float(float value);
    JsonLine& Bool(bool value);
    JsonLine& String(const char* value);  // nullptr writes null

    const std::string& Text() const { return text; }
    void Clear();

  private:
    void Separate();

    std::string text;
    bool needComma = false;
};
