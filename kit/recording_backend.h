// A backend for unit tests of the game: nothing is drawn or played, every
// call is logged with its arguments, the keys and the random results are
// scripted, and handles are counted so that leaks show.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/backend.h"

namespace kit {

class RecordingBackend : public Backend {
  public:
    // --- scripting ---
    void HoldKeys(std::initializer_list<int> scanCodes);  // held from now on
    void ReleaseKeys();
    void ScriptRandom(std::initializer_list<int> values);  // answered first, in order
    void FailInit(bool fail) { failInit_ = fail; }
    void MissingFile(const std::string& path) { missing_.insert(path); }
    void CloseAfterPasses(int passes) { closeAfter_ = passes; }

    // --- what happened ---
    // One line per call, e.g. "LoadSound(File/Sound/attack.mp3,3)".
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Logging allocates; turn it off to measure the game's own allocations.
    void SetLogging(bool on) { logging_ = on; }
    int LiveImages() const { return static_cast<int>(images_.size()); }
    int LiveSounds() const { return static_cast<int>(sounds_.size()); }
    int FontSize() const { return fontSize_; }
    int DrawTarget() const { return target_; }
    int BlendMode() const { return blendMode_; }
    int Presents() const { return presents_; }

    // --- Backend ---
    void SetWindowTitle(const char* text) override;
    void SetScreenMode(int width, int height, int bits, int hz) override;
    void SetWindowed(int windowed) override;
    int Init() override;
    void End() override;
    const char* LastError() override { return "no display (scripted)"; }
    void SetFontType(int type) override;
    void SetFontFace(const char* face, int charset) override;
    void SetFontSize(int pixels) override;
    int PresentFrame() override;
    int PumpMessages() override;
    void ClearTarget() override;
    int SetDrawTarget(int target) override;
    int MakeSurface(int width, int height, int alpha) override;
    int LoadImage(const char* path) override;
    int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                       int cellHeight, int* handles) override;
    int DeleteImage(int handle) override;
    int LoadSound(const char* path, int voices) override;
    int PlaySound(int handle, int type, int fromStart) override;
    int StopSound(int handle) override;
    int DeleteSound(int handle) override;
    const char* SoundPath(int handle) override;
    int DrawImage(int x, int y, int handle, int transparent) override;
    int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                          int mirror) override;
    int SetBlendMode(int mode, int parameter) override;
    int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) override;
    int ReadKeyboard(char* keys) override;
    int Wait(int milliseconds) override;
    bool ScriptedRandom(int n, int* value) override;

  private:
    template <typename MakeLine>
    void Record(MakeLine makeLine) {
        if (logging_) {
            log_.push_back(makeLine());
        }
    }
    bool Loadable(const char* path) const;

    std::vector<std::string> log_;
    bool logging_ = true;
    std::set<int> held_;
    std::deque<int> randoms_;
    std::set<std::string> missing_;
    std::set<int> images_;
    std::map<int, std::string> sounds_;
    int nextHandle_ = 1;
    int fontSize_ = 0;
    int target_ = -2;
    int blendMode_ = 0;
    int presents_ = 0;
    int closeAfter_ = -1;
    bool failInit_ = false;
};

}  // namespace kit
