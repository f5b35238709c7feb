/*
 * Keeps a key script in memory, header first, appending each finished run line only within the
 * capacity already reserved, so recording never allocates. MakeRoom grows the buffer; once any
 * append or growth fails, whole_ stays false and nothing more is kept.
 */
#include "replay/session_recording.h"

#include <algorithm>

#include "replay/key_runs.h"

SessionRecording::SessionRecording(std::uint32_t seed) {
    text_.reserve(kRoundRoom);
    char header[kScriptHeaderBytes];
    Append(header, static_cast<std::size_t>(FormatScriptHeader(seed, header)));
}

void SessionRecording::Append(const char* text, std::size_t size) {
    // Appending within the capacity never allocates.
    if (!whole_ || text_.size() + size > text_.capacity()) {
        whole_ = false;
        return;
    }
    text_.append(text, size);
}

void SessionRecording::Record(unsigned scriptKeys) {
    const KeyRun ended = runs_.Pass(scriptKeys);
    if (ended.passes > 0) {
        char line[kKeyRunBytes];
        Append(line, static_cast<std::size_t>(FormatKeyRun(ended.held, ended.passes, line)));
    }
}

void SessionRecording::MakeRoom() {
    const std::size_t wanted = text_.size() + kRoundRoom;
    if (!whole_ || text_.capacity() >= wanted) {
        return;
    }
    // Past kMaxBytes the recording is given up and its memory freed rather than kept in part.
    if (wanted > kMaxBytes) {
        whole_ = false;
        text_ = std::string();
        return;
    }
    text_.reserve(std::min(kMaxBytes, std::max(wanted, 2 * text_.capacity())));
}

std::string SessionRecording::Script() const {
    // Copies the text and appends the unfinished run, leaving the counter untouched so recording
    // can go on.
    std::string script = text_;
    const KeyRun& run = runs_.Current();
    if (run.passes > 0) {
        char line[kKeyRunBytes];
        script.append(line, static_cast<std::size_t>(FormatKeyRun(run.held, run.passes, line)));
    }
    return script;
}
