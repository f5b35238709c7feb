/*
 * Implements the Backend interface without any display or audio, for tests. Each call appends one
 * line, built by Call, to the log through Record. Sets and maps track live image and sound
 * handles, held keys and queued random answers. Tests script state with HoldKeys, ScriptRandom,
 * MissingFile and the other setters before driving the game, then read the log and the counters.
 * Images and sounds take their handles from the one counter nextHandle_.
 */
#include "kit/recording_backend.h"

#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// Formats one argument: a double through %g (0.5 gives "0.5" and 1e20 gives "1e+20"), anything
// convertible to const char* as its text or "null", and every other type through std::to_string,
// which prints unsigned colours in decimal.
template <typename T>
void AppendArg(std::string& line, const T& value) {
    if constexpr (std::is_same_v<T, double>) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        line += buffer;
    } else if constexpr (std::is_convertible_v<T, const char*>) {
        line += value == nullptr ? "null" : value;
    } else {
        line += std::to_string(value);
    }
}

// "Name(arg,arg,...)"
template <typename... A>
std::string Call(const char* name, const A&... args) {
    std::string line = name;
    line += '(';
    // The fold writes the separator before each argument, so it is empty for the first and a comma
    // after that: Call("SetScreenMode", 640, 480, 32, 60) gives "SetScreenMode(640,480,32,60)",
    // and no arguments give "Name()".
    const char* separator = "";
    ((line += separator, AppendArg(line, args), separator = ","), ...);
    line += ')';
    return line;
}

}  // namespace

void RecordingBackend::HoldKeys(std::initializer_list<int> scanCodes) {
    // Keys go into a set, so holding a key twice changes nothing, and ReleaseKeys lets go of all
    // keys at once.
    held_.insert(scanCodes.begin(), scanCodes.end());
}
void RecordingBackend::ReleaseKeys() {
    held_.clear();
}
void RecordingBackend::ScriptRandom(std::initializer_list<int> values) {
    // Appends at the back, so values from several calls are answered in the order they were
    // scripted, after any still queued.
    randoms_.insert(randoms_.end(), values.begin(), values.end());
}

bool RecordingBackend::Loadable(const char* path) const {
    // A null path or one named by MissingFile fails; any other path counts as present, whether or
    // not such a file exists.
    return path != nullptr && missing_.count(path) == 0;
}

void RecordingBackend::SetWindowTitle(const char* text) {
    Record([&] { return Call("SetWindowTitle", text); });
}
void RecordingBackend::SetScreenMode(int width, int height, int bits, int hz) {
    Record([&] { return Call("SetScreenMode", width, height, bits, hz); });
}
void RecordingBackend::SetWindowed(int windowed) {
    Record([&] { return Call("SetWindowed", windowed); });
}
int RecordingBackend::Init() {
    Record([] { return std::string("Init()"); });
    // The call is logged even when it is made to fail, so a test sees the attempted start.
    return failInit_ ? -1 : 0;
}
void RecordingBackend::End() {
    Record([] { return std::string("End()"); });
    // Clearing the live sets brings LiveImages and LiveSounds to zero; nextHandle_ keeps counting,
    // so handles from before End are not handed out again.
    images_.clear();
    sounds_.clear();
}
void RecordingBackend::SetFontType(int type) {
    Record([&] { return Call("SetFontType", type); });
}
void RecordingBackend::SetFontFace(const char* face, int charset) {
    Record([&] { return Call("SetFontFace", face, charset); });
}
void RecordingBackend::SetFontSize(int pixels) {
    Record([&] { return Call("SetFontSize", pixels); });
    fontSize_ = pixels;
}
int RecordingBackend::PresentFrame() {
    Record([] { return std::string("PresentFrame()"); });
    ++presents_;
    return 0;
}
int RecordingBackend::PumpMessages() {
    Record([] { return std::string("PumpMessages()"); });
    // With CloseAfterPasses(2), the third PresentFrame makes presents_ 3 and the PumpMessages
    // after it returns 1; a negative closeAfter_, the default -1 included, never asks to close.
    return closeAfter_ >= 0 && presents_ > closeAfter_ ? 1 : 0;
}
void RecordingBackend::ClearTarget() {
    Record([] { return std::string("ClearTarget()"); });
}

int RecordingBackend::SetDrawTarget(int target) {
    Record([&] { return Call("SetDrawTarget", target); });
    // -2, the starting target, is accepted with no image behind it; any other target must be a
    // live image handle, and on refusal target_ keeps its old value although the call was logged.
    if (target != -2 && images_.count(target) == 0) {
        return -1;
    }
    target_ = target;
    return 0;
}
int RecordingBackend::MakeSurface(int width, int height, int alpha) {
    Record([&] { return Call("MakeSurface", width, height, alpha); });
    // Images and sounds draw from one counter that starts at 1, so an image and a sound do not
    // share a handle, and PlaySound with an image handle fails.
    const int handle = nextHandle_++;
    images_.insert(handle);
    return handle;
}
int RecordingBackend::LoadImage(const char* path) {
    Record([&] { return Call("LoadImage", path); });
    // A refused load is logged but takes no handle from the counter.
    if (!Loadable(path)) {
        return -1;
    }
    const int handle = nextHandle_++;
    images_.insert(handle);
    return handle;
}
int RecordingBackend::LoadImageSheet(const char* path, int count, int columns, int rows,
                                     int cellWidth, int cellHeight, int* handles) {
    Record(
        [&] { return Call("LoadImageSheet", path, count, columns, rows, cellWidth, cellHeight); });
    // handles must hold count entries; each cell gets its own handle in order, or every entry
    // becomes -1 when the path is not loadable. A count of zero or less writes nothing.
    for (int i = 0; i < count; ++i) {
        if (Loadable(path)) {
            handles[i] = nextHandle_++;
            images_.insert(handles[i]);
        } else {
            handles[i] = -1;
        }
    }
    return Loadable(path) ? 0 : -1;
}
int RecordingBackend::DeleteImage(int handle) {
    Record([&] { return Call("DeleteImage", handle); });
    // erase returns the number removed, so deleting an unknown or already deleted handle returns
    // -1.
    return images_.erase(handle) == 1 ? 0 : -1;
}

int RecordingBackend::LoadSound(const char* path, int voices) {
    Record([&] { return Call("LoadSound", path, voices); });
    if (!Loadable(path)) {
        return -1;
    }
    const int handle = nextHandle_++;
    // The path is kept so SoundPath can report which file a handle came from; voices only reaches
    // the log.
    sounds_[handle] = path;
    return handle;
}
int RecordingBackend::PlaySound(int handle, int type, int fromStart) {
    Record([&] { return Call("PlaySound", handle, type, fromStart); });
    return sounds_.count(handle) == 1 ? 0 : -1;
}
int RecordingBackend::StopSound(int handle) {
    Record([&] { return Call("StopSound", handle); });
    return sounds_.count(handle) == 1 ? 0 : -1;
}
int RecordingBackend::DeleteSound(int handle) {
    Record([&] { return Call("DeleteSound", handle); });
    return sounds_.erase(handle) == 1 ? 0 : -1;
}
// Answers without logging; the pointer is into the stored string and lasts until the sound is
// deleted or End clears the map.
const char* RecordingBackend::SoundPath(int handle) {
    const auto found = sounds_.find(handle);
    return found == sounds_.end() ? nullptr : found->second.c_str();
}

int RecordingBackend::DrawImage(int x, int y, int handle, int transparent) {
    Record([&] { return Call("DrawImage", x, y, handle, transparent); });
    return 0;
}
int RecordingBackend::DrawImageCentered(int x, int y, double scale, double angle, int handle,
                                        int transparent, int mirror) {
    Record(
        [&] { return Call("DrawImageCentered", x, y, scale, angle, handle, transparent, mirror); });
    return 0;
}
int RecordingBackend::SetBlendMode(int mode, int parameter) {
    Record([&] { return Call("SetBlendMode", mode, parameter); });
    // Only the mode is kept for BlendMode(); the parameter appears only in the log.
    blendMode_ = mode;
    return 0;
}
int RecordingBackend::DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) {
    Record([&] { return Call("DrawText", x, y, text, color, edgeColor); });
    return 0;
}
int RecordingBackend::ReadKeyboard(char* keys) {
    // keys must hold 256 bytes. All are cleared, then held codes from 0 to 255 are set to 1 and
    // others ignored. Nothing is logged, so polling each frame leaves the log unchanged.
    std::memset(keys, 0, 256);
    for (const int code : held_) {
        if (code >= 0 && code < 256) {
            keys[code] = 1;
        }
    }
    return 0;
}
int RecordingBackend::Wait(int milliseconds) {
    Record([&] { return Call("Wait", milliseconds); });
    return 0;
}
bool RecordingBackend::ScriptedRandom(int n, int* value) {
    // An empty queue returns false and logs nothing, leaving the caller to choose its own value; a
    // scripted answer is logged as Random(n), without the value given.
    if (randoms_.empty()) {
        return false;
    }
    *value = randoms_.front();
    randoms_.pop_front();
    Record([&] { return Call("Random", n); });
    return true;
}

}  // namespace kit
