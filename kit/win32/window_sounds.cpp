/*
 * Starts the WASAPI output and a voice mixer at the rate the output reports, decodes MP3 files
 * into sounds cached by path, and passes play, stop, delete, gain and pause on to the mixer only
 * while it exists. Load needs Open first. Close stops the output before freeing the mixer, since
 * the output was handed the mixer's raw pointer as its source.
 */
#include "kit/win32/window_sounds.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "kit/mix/resample.h"
#include "kit/mix/sound_length.h"
#include "kit/stb/file_bytes.h"
#include "kit/win32/acm_decoder.h"

namespace kit {
namespace {

// The rate the desktop mixes at; Windows converts to its own.
constexpr int kMixRate = 44100;

}  // namespace

bool WindowSounds::Open(std::string* error) {
    if (IsOpen()) {
        return true;
    }
    // Asks for kMixRate; the mixer is then built at whatever rate the output actually runs.
    if (!output_.Start(kMixRate, error)) {
        return false;
    }
    mixer_ = std::make_unique<VoiceMixer>(output_.Rate());
    // The gain is kept in gain_, so one set before Open, or before a Close and reopen, still
    // applies.
    mixer_->SetMasterGain(gain_);
    output_.SetSource(mixer_.get());
    return true;
}

void WindowSounds::OpenOrSaySilent() {
    std::string error;
    // warned_ keeps the warning to the first failed open.
    if (Open(&error) || warned_) {
        return;
    }
    warned_ = true;
    std::fprintf(stderr, "doromoka: no sound device (%s); playing silent\n", error.c_str());
    // Started from the desktop, the program has no standard error to read.
    if (GetStdHandle(STD_ERROR_HANDLE) == nullptr) {
        const std::string text =
            "No sound device was found (" + error + "). The game plays silent.";
        MessageBoxA(nullptr, text.c_str(), "Doromoka", MB_OK | MB_ICONWARNING);
    }
}

void WindowSounds::Close() {
    output_.Stop();
    mixer_.reset();
    decoded_.clear();
}

std::shared_ptr<const DecodedSound> WindowSounds::Decode(const std::string& path,
                                                         std::string* error) {
    // operator[] inserts an empty entry for a new path; lock() hands back the decoding while any
    // loaded sound still holds it.
    if (auto shared = decoded_[path].lock()) {
        return shared;
    }
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path.c_str(), bytes, error)) {
        return nullptr;
    }
    bool cut = false;
    // The bytes may be cut to a bound length; the cut is reported, not refused.
    if (!BoundSoundLength(bytes, &cut, error)) {
        return nullptr;
    }
    if (cut) {
        ReportCutSound(path.c_str());
    }
    auto sound = std::make_shared<DecodedSound>();
    int rate = 0;
    if (!DecodeMp3(bytes, sound.get(), &rate, error)) {
        return nullptr;
    }
    // Resampled to the mixer's rate, e.g. a 22050 Hz file for a 48000 Hz mixer.
    if (rate != mixer_->Rate()) {
        *sound = Resample(*sound, rate, mixer_->Rate());
    }
    // Only a weak_ptr is cached, so the decoding is freed once the last sound using it is gone.
    decoded_[path] = sound;
    return sound;
}

bool WindowSounds::Load(int handle, const std::string& path, int voices, std::string* error) {
    if (!IsOpen()) {
        *error = "no sound device";
        return false;
    }
    std::shared_ptr<const DecodedSound> sound = Decode(path, error);
    if (!sound) {
        // Drops the empty entry that the failed lookup inserted.
        decoded_.erase(path);
        return false;
    }
    mixer_->Add(handle, std::move(sound), voices);
    return true;
}

void WindowSounds::Play(int handle, bool loop) {
    // Without a mixer each control does nothing.
    if (IsOpen()) {
        mixer_->Play(handle, loop);
    }
}

void WindowSounds::Stop(int handle) {
    if (IsOpen()) {
        mixer_->Stop(handle);
    }
}

void WindowSounds::Delete(int handle) {
    if (IsOpen()) {
        mixer_->Remove(handle);
    }
}

void WindowSounds::SetMasterGain(float gain) {
    gain_ = gain;
    if (IsOpen()) {
        mixer_->SetMasterGain(gain);
    }
}

void WindowSounds::PauseAll() {
    if (IsOpen()) {
        mixer_->PauseAll();
    }
}

void WindowSounds::ResumeAll() {
    if (IsOpen()) {
        mixer_->ResumeAll();
    }
}

}  // namespace kit
