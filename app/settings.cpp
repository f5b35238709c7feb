/*
 * Reads, writes and merges the player's settings file, a text of name=value lines. ForEachSetting
 * splits the text into trimmed names and values and hands each pair to a callback. ParseSettings
 * uses it with ParseInt and ParseFlag to fill the five known settings, and LoadSettings adds
 * ReadSettingsFile, falling back to the defaults. FormatSettings writes the five settings after
 * the header and copies every other nonblank earlier line, and SaveSettings puts that text in
 * place through kit::FileReplacement. On each change, SettingsKeeper locks the folder, reads the
 * file again, lays only the changed fields over it, saves, and remembers what was stored.
 */
#include "app/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/settings_file.h"
#include "kit/decimal.h"
#include "kit/excerpt.h"
#include "kit/file_replacement.h"
#include "kit/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// FormatSettings writes this first and matches it word for word in the earlier text, so a rewrite
// replaces the header instead of adding a second one.
constexpr const char* kHeader =
    "# Doromoka's settings, written by the game when the player changes one.";

// Blanks are space, tab and carriage return, so a file saved with CRLF line endings parses like
// one with LF; an all-blank text gives "".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Only one to three characters get to ParseDecimal, so "100" passes and "1000" is refused
// unparsed; `high` is its limit (0 for a negative high) and `low` is checked after. `value` is
// written only on success, so a refused text leaves the setting as it was.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    const auto parsed = ParseDecimal(text, static_cast<unsigned long long>(std::max(high, 0)));
    if (!parsed || static_cast<int>(*parsed) < low) {
        return false;
    }
    value = static_cast<int>(*parsed);
    return true;
}

// 1 or 0, or as a person writes it by hand, on or off.
bool ParseFlag(const std::string& text, bool& flag) {
    // Only these lowercase words; "On" or "yes" falls through to ParseInt and is refused.
    if (text == "on" || text == "off") {
        flag = text == "on";
        return true;
    }
    int value = 0;
    // The range 0..1 refuses "2" instead of reading it as on.
    if (!ParseInt(text, 0, 1, value)) {
        return false;
    }
    flag = value == 1;
    return true;
}

}  // namespace

bool ForEachSetting(const std::string& text,
                    const std::function<bool(const std::string&, const std::string&)>& take,
                    std::string& error) {
    std::istringstream lines(text);
    std::string line;
    // Every line read counts, blank and comment lines too, so an error names the line as an editor
    // numbers it.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = Trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        // Split at the first '=' only: "x=a=b" gives the name "x" and the value "a=b". A line with
        // no '=' ends the whole parse.
        const auto equals = content.find('=');
        if (equals == std::string::npos) {
            error = "line " + std::to_string(number) + ": not name=value";
            return false;
        }
        // The name may be empty ("=5"), which ParseSettings takes as an unknown name.
        const std::string name = Trim(content.substr(0, equals));
        if (!take(name, Trim(content.substr(equals + 1)))) {
            error = "line " + std::to_string(number) + ": bad value for " + name;
            return false;
        }
    }
    return true;
}

bool ParseSettings(const std::string& text, kit::PlayerSettings& settings, std::string& error) {
    // A copy, so a refused line leaves `settings` untouched. It starts from the caller's values,
    // not the defaults, so a name absent from the text keeps its value, and a repeated name takes
    // its last value.
    kit::PlayerSettings parsed = settings;
    const auto take = [&parsed](const std::string& name, const std::string& value) {
        if (name == "volume") {
            return ParseInt(value, 0, kit::PlayerSettings::kMaxVolume, parsed.volume);
        }
        if (name == "muted") {
            return ParseFlag(value, parsed.muted);
        }
        if (name == "fullscreen") {
            return ParseFlag(value, parsed.fullscreen);
        }
        if (name == "pixel_perfect") {
            return ParseFlag(value, parsed.pixelPerfect);
        }
        if (name == "hud_outline") {
            return ParseFlag(value, parsed.hudOutline);
        }
        return true;  // another part of the program's, or a later version's
    };
    if (!ForEachSetting(text, take, error)) {
        return false;
    }
    settings = parsed;
    return true;
}

std::string FormatSettings(const kit::PlayerSettings& settings, const std::string& earlier) {
    std::string text(kHeader);
    text += "\n";
    // Flags are always written as 1 or 0, so an on or off written by hand becomes a digit.
    text += "volume=" + std::to_string(settings.volume) + "\n";
    text += std::string("muted=") + (settings.muted ? "1" : "0") + "\n";
    text += std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") + "\n";
    text += std::string("pixel_perfect=") + (settings.pixelPerfect ? "1" : "0") + "\n";
    text += std::string("hud_outline=") + (settings.hudOutline ? "1" : "0") + "\n";
    // The player's own lines (the board's address, comments, a later
    // version's settings) stay as they were.
    std::istringstream lines(earlier);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string content = Trim(line);
        // A line without '=' takes its whole trimmed text as its name, so a bare "volume" is
        // dropped with the real ones. Comments other than the header, and unknown names, are kept
        // as written; blank lines are dropped.
        const std::string name = Trim(content.substr(0, content.find('=')));
        const bool ours = content == kHeader || name == "volume" || name == "muted" ||
                          name == "fullscreen" || name == "pixel_perfect" || name == "hud_outline";
        if (!content.empty() && !ours) {
            text += line + "\n";
        }
    }
    return text;
}

kit::PlayerSettings LoadSettings(const std::string& path) {
    kit::PlayerSettings settings;
    std::string text;
    std::string problem;
    // False with an empty `problem` means a missing or unreadable file: the defaults, silently.
    if (!ReadSettingsFile(path, text, problem)) {
        if (!problem.empty()) {
            std::fprintf(stderr, "doromoka: ignoring the settings file %s: %s\n",
                         kit::Excerpt(path, 200).c_str(), problem.c_str());
        }
        return settings;
    }
    if (!ParseSettings(text, settings, problem)) {
        std::fprintf(stderr, "doromoka: ignoring the settings file %s: %s\n",
                     kit::Excerpt(path, 200).c_str(), problem.c_str());
        // A corrupt file gives none of its values, not even known lines before the bad one:
        // volume=50 followed by muted=maybe gives the default volume.
        return kit::PlayerSettings{};
    }
    return settings;
}

bool SaveSettings(const std::string& path, const kit::PlayerSettings& settings, std::string& error,
                  const std::string& earlier) {
    std::error_code code;
    // The folder is made first because the replacement's temporary file goes beside the settings
    // file.
    fs::create_directories(kit::PathFromUtf8(path).parent_path(), code);
    if (code) {
        error = code.message();
        return false;
    }
    // Whole and on disk before it takes the old file's place; a symbolic
    // link there (a dotfile manager's) stays, and the file it leads to is
    // the one replaced.
    kit::FileReplacement file;
    if (!file.Begin(path.c_str(), &error)) {
        return false;
    }
    const std::string text = FormatSettings(settings, earlier);
    std::fwrite(text.data(), 1, text.size(), file.Stream());
    return file.Commit(&error);
}

SettingsKeeper::SettingsKeeper(std::string path, const kit::PlayerSettings& stored,
                               const kit::PlayerSettings& inUse)
    : path_(std::move(path)), stored_(stored), inUse_(inUse) {}

void SettingsKeeper::SettingsChanged(const kit::PlayerSettings& now) {
    const kit::PlayerSettings changed = now;
    const kit::PlayerSettings before = inUse_;
    // inUse_ takes the new state before any return, so the next call compares against what the
    // game is using.
    inUse_ = now;
    if (path_.empty() || now == before) {
        return;
    }
    std::error_code code;
    // The error is not checked here; SaveSettings makes the folder again and reports a failure.
    fs::create_directories(kit::PathFromUtf8(path_).parent_path(), code);
    // Held until the function returns, across the read and the save, so another game cannot save
    // between them.
    const SettingsFolderLock lock(path_);
    // Another game may have saved a setting since: the file as it is now,
    // with only the settings changed here put in.
    kit::PlayerSettings latest = stored_;
    std::string text;
    std::string problem;
    if (ReadSettingsFile(path_, text, problem)) {
        // `read` starts from the defaults, so a setting missing from the file becomes the default,
        // not stored_'s value.
        kit::PlayerSettings read;
        if (ParseSettings(text, read, problem)) {
            latest = read;
        } else {
            text.clear();  // a corrupt file's lines are not kept
        }
    } else {
        text.clear();
    }
    // Only the fields this change touched are laid over. If the player moves the volume from 80 to
    // 60 while another game has saved muted=1, the file gives muted=1, volume becomes 60 and muted
    // stays 1. A value the command line chose for this run is not part of the difference, so the
    // file's value stays.
    if (changed.volume != before.volume) {
        latest.volume = changed.volume;
    }
    if (changed.muted != before.muted) {
        latest.muted = changed.muted;
    }
    if (changed.fullscreen != before.fullscreen) {
        latest.fullscreen = changed.fullscreen;
    }
    if (changed.pixelPerfect != before.pixelPerfect) {
        latest.pixelPerfect = changed.pixelPerfect;
    }
    if (changed.hudOutline != before.hudOutline) {
        latest.hudOutline = changed.hudOutline;
    }
    std::string error;
    // `text` is passed as the earlier file, so its other lines survive the rewrite.
    if (!SaveSettings(path_, latest, error, text)) {
        // Once a run: a folder that cannot be written stays so.
        if (!cannotSaveSaid_) {
            cannotSaveSaid_ = true;
            std::fprintf(stderr, "doromoka: cannot save the settings to %s: %s\n",
                         kit::Excerpt(path_, 200).c_str(), error.c_str());
        }
        return;
    }
    // stored_ follows the file only after a successful save.
    stored_ = latest;
}
