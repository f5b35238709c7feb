// The sound device on Windows: the default output in shared mode (WASAPI),
// fed float stereo by a thread of its own each time the device asks
// (event-driven) from the voice mixer it is given.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "kit/mix/voice_mixer.h"

namespace kit {

class WasapiOutput {
  public:
    WasapiOutput() = default;
    WasapiOutput(const WasapiOutput&) = delete;
    WasapiOutput& operator=(const WasapiOutput&) = delete;
    ~WasapiOutput() { Stop(); }

    // Opens the device for `rate` frames a second (Windows converting to
    // its own mix), or else at the device's own rate, which Rate() then
    // tells, and starts the thread, silent until it has a source. False
    // with the reason when there is no device or it cannot be opened.
    bool Start(int rate, std::string* error);
    // What the thread mixes from (not owned; nullptr: silence).
    void SetSource(VoiceMixer* mixer) { source_.store(mixer); }
    // Stops the thread and closes the device.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Whether the device went away while playing (said in one line).
    bool Lost() const { return lost_.load(); }
    int Rate() const { return rate_; }

  private:
    void Run(int rate);

    std::thread thread_;
    // Windows' event handles (HANDLE), kept out of this header so that
    // windows.h's macros (PlaySound) stay out of the kit's.
    void* stop_ = nullptr;
    std::atomic<VoiceMixer*> source_{nullptr};
    std::atomic<bool> lost_{false};
    int rate_ = 0;
    // Handed from the thread to Start once the device is open or not.
    void* opened_ = nullptr;
    std::string openError_;
};

}  // namespace kit
