#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "program/json_line.h"

class SceneMgr;

// Writes the state trace: one JSON line for start-up, then one per pass,
// with the sound calls and waits made in between.
class Trace : public kit::Observer {
  public:
    explicit Trace(std::FILE* output) : out(output) {}

    // Where the lines go from now on. A trace may watch before its file is
    // open (it is created once the program has started): the calls it saw
    // meanwhile go into the first line written.
    void SetOutput(std::FILE* output) { out = output; }

    // Writes the line of `pass` (0 for start-up) and starts collecting anew.
    void WriteLine(long pass, const SceneMgr& scenes);

    void OnPlaySound(int handle, int type) override;
    void OnStopSound(int handle) override;
    void OnWait(int milliseconds) override;

  private:
    struct SoundCall {
        bool play;
        std::string path;  // empty with known == false: the sound failed to load
        bool known;
        int type;
    };

    void WriteScene(const SceneMgr& scenes);

    std::FILE* out;
    JsonLine line;
    std::vector<SoundCall> sounds;
    std::vector<int> waits;
};
