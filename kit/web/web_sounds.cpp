/*
 * Keeps, per handle, the path each sound was loaded from, and passes loads, plays, stops and
 * deletes on to the page only when audible. The map is the only record, so Has, Play and Stop go
 * by it alone. Load checks the file's MP3 head unless the page is still fetching the file, and
 * Clear empties the map one entry at a time through Delete.
 */
#include "kit/web/web_sounds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/mix/voice_rules.h"
#include "kit/stb/mp3_head.h"
#include "kit/web/page_bridge.h"

namespace kit {

bool WebSounds::Load(int handle, const std::string& path, int voices, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Only with a page is an unopened file that is still on its way recorded unchecked; without a
    // page a missing file fails below.
    if (file == nullptr && audible_ && page::FileComing(path.c_str())) {
        paths_[handle] = path;
        page::LoadSound(handle, path.c_str(), VoicesFor(voices));
        return true;
    }
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    // A failed head check leaves the handle unrecorded, so Has stays false for it.
    if (!ReadMp3Head(file, error)) {
        return false;
    }
    paths_[handle] = path;
    if (audible_) {
        page::LoadSound(handle, path.c_str(), VoicesFor(voices));
    }
    return true;
}

void WebSounds::Play(int handle, bool loop) {
    if (audible_ && Has(handle)) {
        page::PlaySound(handle, loop);
    }
}

void WebSounds::Stop(int handle) {
    if (audible_ && Has(handle)) {
        page::StopSound(handle);
    }
}

void WebSounds::Delete(int handle) {
    auto found = paths_.find(handle);
    if (found == paths_.end()) {
        return;
    }
    if (audible_) {
        page::DeleteSound(handle);
    }
    paths_.erase(found);
}

void WebSounds::Clear() {
    // Each Delete erases the first entry, so the loop ends and no iterator outlives an erase.
    while (!paths_.empty()) {
        Delete(paths_.begin()->first);
    }
}

const char* WebSounds::PathOf(int handle) const {
    auto found = paths_.find(handle);
    return found == paths_.end() ? nullptr : found->second.c_str();
}

}  // namespace kit
