#pragma once

#include <cstdint>
#include <string>

// Records the keys the game reads, pass by pass, as a key script that
// doromoka-sim replays alone: a comment naming the game, the seed line, then
// one line per run of passes with the same keys down. Each finished line is
// handed to the system at once, so a crash or a kill loses at most the run
// in progress, and the file is a valid key script at every moment.
class KeyRecorder {
  public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder() { Close(); }

    // Creates `path` and writes the header. An existing file is refused
    // unless `replace`; only a regular file is ever replaced. On failure
    // returns false with a one-line reason in `error`.
    bool Open(const std::string& path, bool replace, std::uint32_t seed, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // One pass: the 256 key bytes the game read.
    void Record(const char* keys);
    // Writes the run in progress and closes the file.
    void Close();

  private:
    void WriteRun();

    int fd_ = -1;
    unsigned held_ = 0;  // bit k: kScriptKeys[k] is down
    long passes_ = 0;    // passes of the run in progress
    bool failed_ = false;
};
