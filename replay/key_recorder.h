#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "kit/output_file.h"
#include "replay/key_runs.h"

// Records the keys the game reads, pass by pass, as a key script that
// doromoka-sim replays alone: a comment naming the game, the seed line, then
// one line per run of passes with the same keys down. Each finished line is
// handed to the system at once, so a crash or a kill loses at most the run
// in progress, and the file is a valid key script at every moment: a line
// the disk took only in part is cut off again, and writing stops there.
class KeyRecorder {
  public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder() { Close(); }

    // Checks that a recording may go to `path`, creating nothing: a regular
    // file (an existing one only with `replace`, see OutputFile). On failure
    // returns false with a one-line reason in `error`.
    bool Prepare(const std::string& path, bool replace, std::string& error);
    // Creates the prepared file with its header, in place of what was
    // there. On failure returns false with a one-line reason in `error`.
    bool Start(std::uint32_t seed, std::string& error);
    // Prepare and Start at once.
    bool Open(const std::string& path, bool replace, std::uint32_t seed, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // One pass with `scriptKeys` down (bit k: kScriptKeys[k]).
    void Record(unsigned scriptKeys);
    // Writes the run in progress and closes the file.
    void Close();

  private:
    void WriteRun(const KeyRun& run);
    void Stop(const char* reason);

    OutputFile file_;
    int fd_ = -1;
    KeyRunCounter runs_;
    long passesKept_ = 0;  // passes of the whole lines in the file
    off_t kept_ = 0;       // bytes of the whole lines in the file
    bool failed_ = false;
};
